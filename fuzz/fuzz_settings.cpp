// The settings file (<model>.in4) as the start-up reads it: decoded, then
// applied field by field through the settings' own load, where the refusals
// live; then saved at the quit and loaded again at the next start.
#include "FuzzSupport.h"

#include "core/platform/AppInfo.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"

#include <QFile>

namespace {

// The program's folder: the settings file lies beside the executable.
ScratchFolder &folder()
{
    static ScratchFolder scratch;
    return scratch;
}

QString settingsPath()
{
    return folder().filePath(QStringLiteral("K100.in4"));
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// What the file of record reads back as: the texts as their Shift-JIS form
// reads (a byte that was no Shift-JIS reads as a replacement character, which
// is saved as "?").
SettingsRecord asSavedAndRead(const SettingsRecord &record)
{
    SettingsRecord back;
    decodeSettings(encodeSettings(record), back);
    return back;
}

void checkDecoding(const QByteArray &bytes, const MemoryFile &file)
{
    // Reading never fails on the contents of a file, only on opening it.
    const SettingsRecord fromFile = readSettingsFile(file.path());
    SettingsRecord fromBytes;
    decodeSettings(bytes, fromBytes);
    FUZZ_CHECK(fromFile == fromBytes);

    // Reading over a record that already holds other values gives the same:
    // every field is read, none is kept from before.
    SettingsRecord over = SettingsRecord::startup();
    over.options.fareFolder = QStringLiteral("left over");
    over.customColors.fill(0x123456);
    decodeSettings(bytes, over);
    over.cellCount = fromBytes.cellCount; // read and not used, so it keeps what it held
    FUZZ_CHECK(over == fromBytes);

    // The encoding writes what it was given so that the decoding reads it
    // back; a second encoding of that is byte-identical.
    const QByteArray saved = encodeSettings(fromBytes);
    FUZZ_CHECK(saved.size() >= kSettingsFixedBytes);
    SettingsRecord back;
    decodeSettings(saved, back);
    FUZZ_CHECK(encodeSettings(back) == saved);
    FUZZ_CHECK(back.cells == fromBytes.cells);
    FUZZ_CHECK(back.customColors == fromBytes.customColors);
    FUZZ_CHECK(back.panel == fromBytes.panel);
    FUZZ_CHECK(back.board == fromBytes.board);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    appinfo::setExecutablePath(folder().filePath(QStringLiteral("K100")));
    FUZZ_CHECK(appinfo::settingsReadPath() == settingsPath() && appinfo::settingsWritePath() == settingsPath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.in4");
    file.set(data, size);
    const QByteArray bytes = fuzzBytes(data, size);
    checkDecoding(bytes, file);

    // The start-up: the file at its place, loaded into the start-up values.
    QFile::remove(settingsPath());
    {
        QFile f(settingsPath());
        FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    Settings first;
    const Settings::LoadResult loaded = first.load();
    if (loaded.outcome == Settings::LoadResult::Outcome::Failed) {
        // Only a value the program refuses stops the load; the file is whole.
        FUZZ_CHECK(loaded.error && loaded.error->number() == RtError::InvalidPropertyValue);
    } else {
        FUZZ_CHECK(loaded.outcome == Settings::LoadResult::Outcome::Loaded && !loaded.error);
    }

    // The same record applied directly gives the same settings.
    SettingsRecord record;
    decodeSettings(bytes, record);
    Settings direct;
    const Settings::LoadResult applied = direct.apply(record);
    FUZZ_CHECK(applied.outcome == loaded.outcome);
    FUZZ_CHECK(direct.record() == first.record());

    // The quit saves whatever the load left, refused or not; the next start
    // loads that file without a refusal and holds the same settings, and its
    // own quit writes the same bytes.
    const SettingsRecord kept = first.record();
    FUZZ_CHECK(!first.save());
    const QByteArray savedBytes = fileBytes(settingsPath());
    FUZZ_CHECK(savedBytes == encodeSettings(kept));
    Settings next;
    const Settings::LoadResult reloaded = next.load();
    FUZZ_CHECK(reloaded.outcome == Settings::LoadResult::Outcome::Loaded);
    FUZZ_CHECK(next.record() == asSavedAndRead(kept));
    FUZZ_CHECK(!next.save());
    FUZZ_CHECK(fileBytes(settingsPath()) == savedBytes);
    return 0;
}
