#include "SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/platform/ShiftJis.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SpeechEngine.h"
#include "gui/platform/Modal.h"
#include "gui/sound/AnnouncementTape.h"
#include "gui/sound/VoiceDialog.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString u16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// A clock that notes how many announcements had been spoken when a wait began.
class WatchingClock : public ManualClock
{
public:
    void waitExcludingInput(int ms) override
    {
        if (spokenAtFirstWait < 0)
            spokenAtFirstWait = int(TapeSpokenLog().size());
        ManualClock::waitExcludingInput(ms);
    }
    int spokenAtFirstWait = -1;
};

class Tape : public ::testing::Test
{
protected:
    void SetUp() override
    {
        appinfo::setExecutablePath(QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/K100"));
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        SpeechEngine::setResourceDirs(QString(), QString());
        TapeReset();
        closeAllSounds();
        clearSoundLog();
        Clock::setInstance(&m_clock);

        // The tape frame as the control panel creates it: all disabled.
        m_panel = std::make_unique<QWidget>();
        m_grp = new QGroupBox(QStringLiteral("音合使用不可"), m_panel.get());
        m_grp->setObjectName(QStringLiteral("grpTape"));
        m_grp->setEnabled(false);
        const char16_t *captions[] = {u"戻し", u"送り", u"■", u"調整"};
        const char *names[] = {"cmdTapeBack", "cmdTapeNext", "cmdTapeStop", "cmdTapeSet"};
        for (int i = 0; i < 4; ++i) {
            m_buttons[i] = new QPushButton(u16(captions[i]), m_grp);
            m_buttons[i]->setObjectName(QLatin1String(names[i]));
            m_buttons[i]->setEnabled(false);
        }
        TapeSetControls({m_grp, m_buttons[0], m_buttons[1], m_buttons[2], m_buttons[3], m_panel.get()});
        TapeSetOptionsSource([this] { return m_options; });

        m_folder = m_dir.path() + QLatin1Char('/');
        for (int i = 3; i <= 6; ++i) {
            m_options.txtSelectSound[size_t(i)] = m_folder + QStringLiteral("s%1.wav").arg(i);
            ASSERT_TRUE(soundtest::makeTone(m_options.txtSelectSound[size_t(i)], 300 + 100 * i, 0.2));
        }
    }
    void TearDown() override
    {
        TapeReset();
        closeAllSounds();
        Clock::setInstance(nullptr);
        SpeechEngine::setResourceDirs(QString(), QString());
        modal::clearPending();
    }

    void writeTape(const QString &name, const char16_t *text)
    {
        QFile f(m_folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sjis::fromUnicode(u16(text)));
    }
    // The buttons' own state: what they show once the frame is enabled.
    bool buttonsOn() const
    {
        for (QPushButton *b : m_buttons)
            if (!b->isEnabledTo(m_grp))
                return false;
        return true;
    }
    // The sounds opened since the log was last cleared, as "alias path".
    QStringList opened() const
    {
        QStringList out;
        for (const QString &c : soundCommandLog())
            if (c.startsWith(QStringLiteral("open ")))
                out << c.section(QLatin1Char(' '), -2, -2) + QLatin1Char(' ') +
                           c.section(QLatin1Char('"'), 1, 1).section(QLatin1Char('/'), -1);
        return out;
    }

    QTemporaryDir m_dir;
    QString m_folder;
    WatchingClock m_clock;
    TapeOptions m_options;
    std::unique_ptr<QWidget> m_panel;
    QGroupBox *m_grp = nullptr;
    QPushButton *m_buttons[4] = {};
};

const char16_t *const kThree = u"次は駅前です。,0,1\r\n\"次は、市役所前です。\",1,2\r\n終点です。,0,3\r\n";

} // namespace

TEST_F(Tape, InitTellsOnTheFrameWhetherSpeechIsUsable)
{
    TapeInit();
    EXPECT_TRUE(TapeAvailable());
    EXPECT_TRUE(m_grp->isEnabled());
    EXPECT_EQ(m_grp->title(), u16(u"音合使用可"));
    EXPECT_FALSE(buttonsOn()) << "only a successful load enables the buttons";
    EXPECT_NE(TapeVoice(), nullptr);

    TapeRelease();
    EXPECT_EQ(TapeVoice(), nullptr);

    SpeechEngine::setResourceDirs(QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"));
    m_grp->setEnabled(true);
    TapeInit();
    EXPECT_FALSE(TapeAvailable());
    EXPECT_FALSE(m_grp->isEnabled());
    EXPECT_EQ(m_grp->title(), u16(u"音合使用不可"));

    // Without the voice the file is still read at each route setting, but nothing is enabled.
    writeTape(QStringLiteral("12tp.csv"), kThree);
    TapeLoad(m_folder, QStringLiteral("12"));
    EXPECT_EQ(GetTapeCount(), 3);
    EXPECT_FALSE(m_grp->isEnabled());
    EXPECT_FALSE(buttonsOn());
}

TEST_F(Tape, OnWindowsVistaTheTapeIsOffAndNoFileIsRead)
{
    TapeSetOsInfo([] { return QStringLiteral("Windows Vista"); });
    m_grp->setEnabled(true);
    TapeInit();
    EXPECT_FALSE(TapeAvailable());
    EXPECT_FALSE(m_grp->isEnabled());
    EXPECT_EQ(m_grp->title(), u16(u"音合使用不可"));
    EXPECT_EQ(TapeVoice(), nullptr);
    writeTape(QStringLiteral("12tp.csv"), kThree);
    TapeLoad(m_folder, QStringLiteral("12"));
    EXPECT_EQ(GetTapeCount(), 0);

    TapeSetOsInfo([] { return QStringLiteral("Windows Vista SP2"); }); // only the exact name switches it off
    TapeInit();
    EXPECT_TRUE(TapeAvailable());
}

TEST_F(Tape, ALoadEnablesTheButtonsAndAFailedLoadKeepsWhatItMust)
{
    TapeInit();
    writeTape(QStringLiteral("12tp.csv"), kThree);
    TapeLoad(m_folder, QStringLiteral("12"));
    EXPECT_EQ(GetTapeCount(), 3);
    EXPECT_EQ(GetTapePos(), 0);
    EXPECT_TRUE(m_grp->isEnabled());
    EXPECT_TRUE(buttonsOn());
    EXPECT_EQ(GetStepFlag(2), 1);
    EXPECT_EQ(GetSoundFlag(3), 3);
    for (qint32 n : {0, 4, -1}) {
        EXPECT_EQ(GetStepFlag(n), 0) << n;
        EXPECT_EQ(GetSoundFlag(n), 0) << n;
    }
    TapeNext();
    ASSERT_EQ(GetTapePos(), 1);

    // A route without a file: the frame goes off, the old entries, count and position stay.
    TapeLoad(m_folder, QStringLiteral("99"));
    EXPECT_FALSE(m_grp->isEnabled());
    EXPECT_EQ(GetTapeCount(), 3);
    EXPECT_EQ(GetTapePos(), 1);
    EXPECT_EQ(GetSoundFlag(3), 3);
    EXPECT_TRUE(buttonsOn()) << "the buttons' own state stays";
    m_grp->setEnabled(true); // as the display clear's release does
    TapeClearSpokenLog();
    TapeNext();
    EXPECT_EQ(TapeSpokenLog(), QStringList({u16(u"次は、市役所前です。")}));

    // A file that fails in its third record: the new count, the records read so far, the failing record's number.
    writeTape(QStringLiteral("7tp.csv"), u"あ,0,0\r\nい,1,0\r\nう,0,40000\r\nえ,0,0\r\n");
    TapeLoad(m_folder, QStringLiteral("7"));
    EXPECT_FALSE(m_grp->isEnabled());
    EXPECT_EQ(GetTapeCount(), 4);
    EXPECT_EQ(GetTapePos(), 3);
    EXPECT_EQ(GetStepFlag(2), 1);
    EXPECT_EQ(GetSoundFlag(4), 0);

    // The case of the name does not matter: the options write the pattern as "*****Tp.csv".
    writeTape(QStringLiteral("5Tp.csv"), u"あ,0,0\r\n");
    TapeLoad(m_folder, QStringLiteral("5"));
    EXPECT_TRUE(m_grp->isEnabled());
    EXPECT_EQ(GetTapeCount(), 1);
    EXPECT_EQ(GetTapePos(), 0);
}

TEST_F(Tape, StepsThroughTheEntriesAndStopsAtTheEnds)
{
    TapeInit();
    writeTape(QStringLiteral("12tp.csv"), kThree);
    TapeLoad(m_folder, QStringLiteral("12"));
    const QString e1 = u16(u"次は駅前です。"), e2 = u16(u"次は、市役所前です。"), e3 = u16(u"終点です。");
    const struct
    {
        void (*step)();
        qint32 pos;
        QString spoken; // "" when the step speaks nothing
    } steps[] = {
        {TapeBack, 1, QString()}, // right after a load: onto entry 1, silently
        {TapeNext, 2, e2},        {TapeNext, 3, e3}, {TapeNext, 3, QString()}, // past the last entry: stays, silent
        {TapeBack, 2, e2},        {TapeBack, 1, e1}, {TapeBack, 1, QString()}, // before the first: stays, silent
        {TapeNext, 2, e2},
    };
    int n = 0;
    for (const auto &s : steps) {
        TapeClearSpokenLog();
        s.step();
        EXPECT_EQ(GetTapePos(), s.pos) << "step " << n;
        EXPECT_EQ(TapeSpokenLog(), s.spoken.isEmpty() ? QStringList() : QStringList({s.spoken})) << "step " << n;
        ++n;
    }

    // A second route with a shorter file: the tape stops at its last line.
    writeTape(QStringLiteral("3tp.csv"), u"一つ目,0,0\r\n二つ目,0,0\r\n");
    TapeLoad(m_folder, QStringLiteral("3"));
    for (int i = 0; i < 4; ++i)
        TapeNext();
    EXPECT_EQ(GetTapePos(), 2);

    // An empty file: nothing to step onto.
    writeTape(QStringLiteral("4tp.csv"), u"");
    TapeLoad(m_folder, QStringLiteral("4"));
    TapeClearSpokenLog();
    TapeNext();
    EXPECT_EQ(GetTapeCount(), 0);
    EXPECT_EQ(GetTapePos(), 0);
    EXPECT_TRUE(TapeSpokenLog().isEmpty());
}

TEST_F(Tape, PlaysThePreAnnouncementSoundChosenByTheOptions)
{
    TapeInit();
    writeTape(QStringLiteral("12tp.csv"), u"あ,0,1\r\nい,0,2\r\nう,0,3\r\nえ,0,0\r\nお,0,4\r\nか,0,-1\r\n");
    TapeLoad(m_folder, QStringLiteral("12"));

    // By the entry's flag: 1..3 choose txtSelectSound(4..6) on S3; any other flag, no sound.
    const char *const forward[] = {"K100S3 s4.wav", "K100S3 s5.wav", "K100S3 s6.wav", nullptr, nullptr, nullptr};
    for (const char *want : forward) {
        clearSoundLog();
        TapeNext();
        EXPECT_EQ(opened(), want ? QStringList({QLatin1String(want)}) : QStringList()) << GetTapePos();
    }
    // Back chooses by the flag of the entry arrived at, on S2.
    clearSoundLog();
    TapeBack(); // onto entry 5, flag 4: no sound
    TapeBack(); // onto entry 4, flag 0: no sound
    TapeBack(); // onto entry 3, flag 3
    EXPECT_EQ(opened(), QStringList({QStringLiteral("K100S2 s6.wav")}));

    // "Always": the next step plays txtSelectSound(3) whatever the flag; the back step still goes by the flag.
    m_options.Option2_2 = true;
    clearSoundLog();
    TapeNext(); // entry 4, flag 0
    TapeBack(); // entry 3, flag 3
    EXPECT_EQ(opened(), QStringList({QStringLiteral("K100S3 s3.wav"), QStringLiteral("K100S2 s6.wav")}));
}

TEST_F(Tape, AWaitingPreAnnouncementSoundEndsBeforeTheSpeech)
{
    TapeInit();
    writeTape(QStringLiteral("12tp.csv"), u"あ,0,1\r\nい,0,1\r\n");
    TapeLoad(m_folder, QStringLiteral("12"));

    m_options.Option7_0 = false;
    clearSoundLog();
    TapeNext();
    EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("play K100S3 from 0")));
    EXPECT_EQ(m_clock.waitedMs(), 0);

    m_options.Option7_0 = true;
    clearSoundLog();
    TapeClearSpokenLog();
    TapeNext();
    EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("play K100S3 from 0 wait")));
    EXPECT_GE(m_clock.waitedMs(), 200);
    EXPECT_EQ(m_clock.spokenAtFirstWait, 0) << "the speech began before the sound had ended";
    EXPECT_EQ(TapeSpokenLog(), QStringList({u16(u"い")}));
}

TEST_F(Tape, SpeaksTheEntryAndStopsOnRequest)
{
    TapeInit();
    writeTape(QStringLiteral("12tp.csv"), kThree);
    TapeLoad(m_folder, QStringLiteral("12"));
    TapeNext();
    ASSERT_NE(TapeVoice(), nullptr);
    TapeVoice()->waitUntilSynthesised();
    EXPECT_EQ(TapeVoice()->lastKana(), u16(u"ツギワエキマエデス。"));
    EXPECT_EQ(TapeVoice()->Status(), 1);
    TapeStop();
    EXPECT_EQ(TapeVoice()->Status(), 0);

    // An engine that cannot synthesise: the step goes on silently.
    QTemporaryDir fake;
    for (const char *name : {"sys.dic", "dicrc"}) {
        QFile f(fake.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SpeechEngine::setResourceDirs(fake.path(), SpeechEngine::voiceDataDir());
    TapeInit();
    ASSERT_TRUE(TapeAvailable());
    TapeNext();
    EXPECT_EQ(GetTapePos(), 2);
    TapeVoice()->waitUntilSynthesised();
    EXPECT_EQ(TapeVoice()->Status(), -1);
}

TEST_F(Tape, TheAdjustmentDialogChangesAndKeepsTheVoice)
{
    TapeAdjust(); // no voice yet: nothing happens
    EXPECT_EQ(modal::pendingCount(), 0);

    TapeInit();
    ASSERT_NE(TapeVoice(), nullptr);
    const VoiceParams before = TapeVoice()->params();
    QString title;
    QWidget *parent = nullptr;
    QString sampleKana;
    modal::pushHandler([&](QDialog &d) {
        title = d.windowTitle();
        parent = d.parentWidget();
        d.show();
        d.findChild<QSlider *>(QStringLiteral("sldSpeed"))->setValue(250);
        d.findChild<QSlider *>(QStringLiteral("sldPitch"))->setValue(70);
        d.findChild<QSlider *>(QStringLiteral("sldVolume"))->setValue(120);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSample")), Qt::LeftButton);
        TapeVoice()->waitUntilSynthesised();
        sampleKana = TapeVoice()->lastKana();
        return int(QDialog::Accepted);
    });
    TapeAdjust();
    EXPECT_EQ(title, u16(u"音声の調節"));
    EXPECT_EQ(parent, m_panel.get());
    EXPECT_FALSE(sampleKana.isEmpty()) << "the sample button speaks";
    EXPECT_EQ(sampleKana, TapeVoice()->toKana(VoiceDialog::sampleText()));
    const VoiceParams chosen{250, 70, 120};
    EXPECT_EQ(TapeVoice()->params(), chosen);
    EXPECT_EQ(SpeechEngine::loadParams(), chosen) << "kept in the engine's own file";

    // Cancel: the values tried in the dialog are taken back.
    modal::pushHandler([](QDialog &d) {
        d.show();
        d.findChild<QSlider *>(QStringLiteral("sldSpeed"))->setValue(90);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSample")), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    TapeAdjust();
    EXPECT_EQ(TapeVoice()->params(), chosen);
    EXPECT_EQ(SpeechEngine::loadParams(), chosen);
    EXPECT_NE(before, chosen);
}

TEST_F(Tape, AfterReleaseTheStepsGoOnWithoutAVoice)
{
    TapeInit();
    writeTape(QStringLiteral("12tp.csv"), kThree);
    TapeLoad(m_folder, QStringLiteral("12"));
    TapeRelease();
    TapeNext();
    TapeStop();
    TapeAdjust();
    EXPECT_EQ(GetTapePos(), 1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
