// The soak: ten thousand steps back and forth through a route of long names
// that scroll, with a sound on every channel at every step, the announcement
// tape speaking and cut off mid-sentence, and the ticket preview drawn at
// every stop. Run under AddressSanitizer and LeakSanitizer: nothing may leak,
// and the memory in use at the end must be what it was after the first
// thousand steps.
//
// KESTROVA_SOAK_STEPS sets the number of steps (10 000 by default).
#include "gui/panel/PanelTest.h"
#include "support/SoundTestUtil.h"

#include "core/platform/ShiftJis.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundMixer.h"

#include <QGroupBox>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_ASAN 1
#endif
#endif
#ifdef KESTROVA_ASAN
// The sanitizer runtime's count of bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the program holds on its heap now (live allocations only; memory
// freed but kept by the allocator or the sanitizer's quarantine is not counted).
qint64 heapInUse()
{
#ifdef KESTROVA_ASAN
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<qint64>(m.uordblks + m.hblkhd);
#endif
}

int soakSteps()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KESTROVA_SOAK_STEPS", &ok);
    return ok && n >= 2000 ? n : 10000;
}

class Soak : public PanelTest
{
protected:
    void SetUp() override
    {
        realVoice(); // the announcements go through the real speech
        closeAllSounds();
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        useTestFolders();
    }
    void TearDown() override
    {
        closeAllSounds();
        tape().release();
        PanelTest::TearDown();
        mixer::shutdown();
    }

    QString tone(const char *name, double freq, double seconds)
    {
        const QString p = path(QLatin1String(name));
        EXPECT_TRUE(soundtest::makeTone(p, freq, seconds)) << name;
        return p;
    }
};

TEST_F(Soak, TenThousandStepsLeakNothingAndHoldTheirMemory)
{
    // A route of 24 stops with names of 8 to 14 characters (all scroll), a
    // sound selector in column 60 cycling through the three step sounds.
    const QString names[] = {QStringLiteral("霞野ニュータウン中央"), QStringLiteral("市役所前北口バス停"),
                             QStringLiteral("本町三丁目商店街入口"), QStringLiteral("汐見台駅西口ロータリー"),
                             QStringLiteral("県立図書館前公園通り"), QStringLiteral("総合病院正面玄関前")};
    QList<testfiles::TestStop> stops;
    for (int i = 0; i < 24; ++i) {
        testfiles::TestStop s{names[i % 6] + QString::number(i), qint16(i + 1), {}};
        for (int k = 1; k <= 60; ++k)
            s.columns.append(qint16(k == 60 ? 1 + i % 3 : 150 + 10 * ((i + k) % 50)));
        stops.append(s);
    }
    writeRoute(12, stops);
    // Announcements that step the fares too, each long enough to be cut off.
    QByteArray announcements;
    for (int i = 0; i < 24; ++i)
        announcements += sjis::fromUnicode(QStringLiteral("\"次は、%1です。お降りの方はお知らせください。\",1,%2\r\n")
                                               .arg(names[i % 6])
                                               .arg(1 + i % 3));
    writeFile(QStringLiteral("12tp.csv"), announcements);

    // A sound for every occasion, on every channel, of every kind.
    writeFile(QStringLiteral("step3.mid"), soundtest::midiFile({60, 64}, 48));
    const QString sounds[] = {tone("route.wav", 440, 0.3),       tone("key.wav", 660, 0.2),
                              tone("step1.wav", 500, 0.4),       tone("step2.mp3", 550, 0.4),
                              path(QStringLiteral("step3.mid")), tone("pre.wav", 700, 0.3)};
    setOptions([&sounds](Options &o) {
        o.routeSettingSound = sounds[0];
        o.resetSound = sounds[1];
        o.stepSoundsByColumnValue = {sounds[2], sounds[3], sounds[4]};
        o.preAnnouncementSound = sounds[5];
        o.stepSoundRule = StepSoundRule::ByDataColumn; // the step sound chosen by the data column
        o.stepSoundColumnIndex = 59;
        o.stepSoundPlayback = Playback::Meanwhile;       // played while the fares change
        o.preAnnouncementPlayback = Playback::Meanwhile; // the pre-announcement sound plays while speaking
        // The ticket preview drawn at every stop.
        o.ticketPluginFile = QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins/barcode-company.4SP");
        o.ticketPreviewUsed = true;
    });
    // Scrolling fast and without rests, so the long names really move.
    panel().scrollRestBar()->setValue(0);
    panel().scrollSpeedBar()->setValue(400);

    setRouteByKeypad("12", "1");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    ASSERT_TRUE(panel().tapeFrame()->isEnabled()) << "speech is needed for the soak";

    const int steps = soakSteps();
    const int window = 1000;
    qint64 firstPeak = 0, lastPeak = 0;
    qint64 passes = 0;
    int forward = 1;
    StopNameDisplay *stopName = board().stopNameDisplay();
    for (int step = 0; step < steps; ++step) {
        // Back and forth: to the last stop and back to the first, by the data
        // buttons and, every third step, by the tape (which speaks, cutting
        // off the announcement still being spoken, and steps the fares).
        const int index = routedata::cursor().index;
        if (index >= routedata::cursor().count - 1)
            forward = 0;
        else if (index <= 0)
            forward = 1;
        if (step % 3 == 2)
            click(forward ? panel().tapeNextButton() : panel().tapeBackButton());
        else
            click(forward ? panel().dataForwardButton() : panel().dataBackButton());
        if (step % 50 == 0)
            click(panel().keypadKey(11)); // a keypad key: its sound on S1
        // Time passes and the name scrolls.
        m_clock.advance(40);
        const double before = stopName->stripTop();
        stopName->advanceFrame();
        if (stopName->stripTop() != before)
            ++passes;
        QApplication::processEvents();

        const qint64 inUse = heapInUse();
        if (step >= window && step < 2 * window)
            firstPeak = qMax(firstPeak, inUse);
        if (step >= steps - window)
            lastPeak = qMax(lastPeak, inUse);
    }
    EXPECT_GT(passes, steps / 2) << "the names scrolled";
    EXPECT_EQ(tape().spokenLog().size(), 256) << "the tape spoke, and its log keeps the latest announcements only";
    RecordProperty("heap_peak_after_first_thousand", QString::number(firstPeak).toStdString());
    RecordProperty("heap_peak_of_last_thousand", QString::number(lastPeak).toStdString());
    std::printf("heap in use, peak of steps %d..%d: %lld bytes; of the last %d steps: %lld bytes\n", window, 2 * window,
                static_cast<long long>(firstPeak), window, static_cast<long long>(lastPeak));
    // The heap after the first thousand steps (caches filled, every sound
    // loaded once) is the heap at the end, give or take the cells' kept
    // faces, which start afresh when full: 64 KB over 8000 steps would be
    // eight bytes a step.
    EXPECT_LE(lastPeak, firstPeak + 64 * 1024) << "the memory in use grew";
}

} // namespace
