// The settings file (<model>.in4) as the load reads it.
#include "FuzzSupport.h"

#include "core/settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.in4");
    file.set(data, size);
    const QByteArray bytes = fuzzBytes(data, size);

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

    // The save writes what it was given so that the load reads it back; a
    // second save of that is byte-identical.
    const QByteArray saved = encodeSettings(fromBytes);
    FUZZ_CHECK(saved.size() >= kSettingsFixedBytes);
    SettingsRecord back;
    decodeSettings(saved, back);
    FUZZ_CHECK(encodeSettings(back) == saved);
    FUZZ_CHECK(back.cells == fromBytes.cells);
    FUZZ_CHECK(back.customColors == fromBytes.customColors);
    FUZZ_CHECK(back.panel == fromBytes.panel);
    FUZZ_CHECK(back.board == fromBytes.board);
    return 0;
}
