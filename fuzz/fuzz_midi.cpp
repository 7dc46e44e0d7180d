// MIDI sound files as the sound player looks at them before playing.
#include "FuzzSupport.h"

#include "core/sound/MidiScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const MidiInfo info = scanMidi(bytes);
    FUZZ_CHECK(info.valid == info.error.isEmpty());
    FUZZ_CHECK(info.lengthMs >= 0);
    if (info.valid) {
        FUZZ_CHECK(looksLikeMidi(bytes));
        // The file the synthesiser is given scans as the file does.
        const std::optional<QByteArray> smf = standardMidiFile(bytes);
        FUZZ_CHECK(smf);
        const MidiInfo inner = scanMidi(*smf);
        FUZZ_CHECK(inner.valid && inner.lengthMs == info.lengthMs);
    }
    return 0;
}
