// Speech: from a press of "送り" to the first sample of the announcement that
// the mixer hands to the audio device, plus the device's one buffer.
#include "Figures.h"
#include "RunScenarios.h"

#include "core/platform/AppInfo.h"
#include "core/platform/ShiftJis.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/SoundMixer.h"
#include "core/sound/SoundOutput.h"
#include "core/sound/Voice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace bench {
namespace {

// A captured sample counts as silence only when it is exactly zero, so one nonzero value is
// enough. An empty capture gives false, which keeps the caller waiting until the mixer has
// delivered something.
bool sounding(const std::vector<int16_t> &samples)
{
    return std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
}

} // namespace

void runSpeech()
{
    QTemporaryDir dir;
    appinfo::setExecutablePath(dir.filePath(QStringLiteral("K100")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));

    // Announcements of 20 characters each, as a route's file holds them.
    const QStringList texts = {
        QStringLiteral("次は、市役所前です。お降りの方はボタンを"),
        QStringLiteral("次は、本町三丁目です。整理券をお取り下さい"),
        QStringLiteral("このバスは霞野車庫行きです。次は図書館前"),
        QStringLiteral("次は、汐見台駅です。お忘れ物のないように"),
    };
    QByteArray file;
    // Twelve entries cycle through the four texts, so entry 4 repeats text 0; the eight presses
    // below are fewer than the entries.
    for (int i = 0; i < 12; ++i)
        file += sjis::fromUnicode(QLatin1Char('"') + texts[i % texts.size()] + QStringLiteral("\",0,0\r\n"));
    QFile f(dir.filePath(QStringLiteral("12tp.csv")));
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        qFatal("cannot write the announcement file");
    f.close();

    // No pre-announcement sound: the options' sounds are all empty.
    Settings settings;
    MixerSoundOutput sound;
    AnnouncementTape tape(settings, sound);
    tape.init([]() -> std::unique_ptr<Voice> { return SynthesizedVoice::create(); });
    if (!tape.available())
        qFatal("speech synthesis is not available");
    tape.load(dir.path() + QLatin1Char('/'), QStringLiteral("12"));
    QWidget panel;
    auto *next = new QPushButton(QStringLiteral("送り"), &panel);
    // The slot holds the tape by reference. The tape is declared before the panel and so is
    // destroyed after it.
    QObject::connect(next, &QPushButton::clicked, &panel, [&tape] { tape.next(); });
    panel.show();
    // Opened before the first press, so that opening the device is not counted in its time.
    mixer::ensureOpen();

    QList<double> ms;
    for (int press = 0; press < 8; ++press) {
        // Samples left from the previous announcement would end the wait at once, so each press
        // starts from an emptied capture.
        mixer::setCapture(false);
        mixer::clearCapture();
        mixer::setCapture(true);
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(next, Qt::LeftButton);
        // The wait runs the event loop itself and sleeps 200 microseconds a round, so a figure can
        // be late by about one round.
        while (!sounding(mixer::captured(mixer::speechChannel()))) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
            if (t.elapsed() > 10000)
                qFatal("the announcement never sounded");
        }
        // The capture shows when samples reach the device, not when they are heard, so its buffer
        // is added: a 40 ms wait with 10 ms latency gives 50.
        ms << double(t.nsecsElapsed()) / 1e6 + mixer::latencyMs();
        tape.stop();
    }
    const double first = ms.first();
    // The first press is reported apart because it also opens the voice. Seven values remain, and
    // index 7 / 2 = 3 of the sorted list is their median.
    QList<double> later = ms.mid(1);
    std::sort(later.begin(), later.end());
    addFigure({QStringLiteral("Speech: 送り to the first audio sample, 20 characters"), first, 300,
               QStringLiteral("ms"),
               QStringLiteral("first press, dictionary and voice opened then; later presses: median %1 ms; "
                              "%2 ms device buffer included; driver %3")
                   .arg(later[later.size() / 2], 0, 'f', 1)
                   .arg(mixer::latencyMs())
                   .arg(mixer::driverName())});
    // The tape plays through the mixer, so it is released while the mixer is still up.
    tape.release();
    mixer::shutdown();
}

} // namespace bench
