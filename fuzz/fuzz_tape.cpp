// Announcement files (<route>tp.csv) as every route setting reads them.
#include "FuzzSupport.h"

#include "core/sound/TapeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.csv");
    file.set(data, size);
    const QByteArray bytes = fuzzBytes(data, size);

    const TapeRead r = parseTapeFile(bytes, QStringLiteral("12tp.csv"));
    FUZZ_CHECK(r.result != TapeRead::Result::NotOpened);
    FUZZ_CHECK(r.lineCount >= 0 && r.lineCount <= static_cast<qint32>(size));
    FUZZ_CHECK(r.entries.size() == r.lineCount);
    if (r.result == TapeRead::Result::Failed) {
        FUZZ_CHECK(r.failedRecord >= 1 && r.failedRecord <= r.lineCount + 1);
        FUZZ_CHECK(r.error != 0);
        FUZZ_CHECK(r.message.startsWith(QStringLiteral("12tp.csv:")));
        // The records before the failing one were read; those after it are empty.
        for (qint32 i = r.failedRecord; i < r.lineCount; ++i)
            FUZZ_CHECK(r.entries[i].text.isEmpty() && r.entries[i].stepFlag == 0 && r.entries[i].soundFlag == 0);
    } else {
        FUZZ_CHECK(r.error == 0 && r.failedRecord == 0);
    }

    // The file on disk reads as its bytes do (up to the size limit of a tape file).
    if (size <= (1u << 20)) {
        const TapeRead f = readTapeFile(file.path());
        FUZZ_CHECK(f.result == r.result && f.lineCount == r.lineCount && f.failedRecord == r.failedRecord);
        for (qint32 i = 0; i < r.lineCount; ++i)
            FUZZ_CHECK(f.entries[i].text == r.entries[i].text && f.entries[i].stepFlag == r.entries[i].stepFlag &&
                       f.entries[i].soundFlag == r.entries[i].soundFlag);
    }
    return 0;
}
