// The announcement tape as a core object: whether speech can be used, what a
// load keeps and what a failed one leaves, next and back at the ends, the
// pre-announcement sounds by rule and flag and whether they play to their
// end, the spoken log, the one unsupported system and a voice that fails.
#include "core/platform/AppInfo.h"
#include "core/platform/ShiftJis.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundOutput.h"
#include "core/sound/SpeechEngine.h"
#include "core/sound/Voice.h"
#include "support/FolderTest.h"
#include "support/Recorders.h"
#include "support/SoundTestUtil.h"
#include "support/WatchingClock.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString u16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

class AnnouncementTapeTest : public FolderTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The mixer's channels are named after the model of the executable (K100).
        appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("K100")));
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        SpeechEngine::setResourceDirs(QString(), QString());
        Clock::setInstance(&m_clock);
        m_folder = m_dir.path() + u'/';
        m_settings = std::make_unique<Settings>();
        setOptions([this](Options &o) {
            o.preAnnouncementSound = soundPath(3);
            o.preAnnouncementSoundsByFlag = {soundPath(4), soundPath(5), soundPath(6)};
            o.preAnnouncementRule = PreAnnouncementRule::ByFlag;
            o.preAnnouncementPlayback = Playback::Meanwhile;
        });
        makeTape(m_sound);
    }
    void TearDown() override
    {
        m_tape.reset();
        closeAllSounds();
        clearSoundLog();
        Clock::setInstance(nullptr);
        SpeechEngine::setResourceDirs(QString(), QString());
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    // A tape that plays through sound.
    void makeTape(SoundOutput &sound) { m_tape = std::make_unique<AnnouncementTape>(*m_settings, sound); }
    AnnouncementTape &tape() { return *m_tape; }

    // Gives the tape a recording voice (voice()).
    void initRecordingVoice()
    {
        tape().init([this]() -> std::unique_ptr<Voice> {
            auto voice = std::make_unique<RecordingVoice>();
            m_voice = voice.get();
            return voice;
        });
    }
    // Gives the tape the real speech synthesis, where it can be made.
    void initSynthesizedVoice()
    {
        tape().init([]() -> std::unique_ptr<Voice> { return SynthesizedVoice::create(); });
    }
    SpeechEngine &engine() { return static_cast<SynthesizedVoice *>(tape().voice())->engine(); }

    void setOptions(const std::function<void(Options &)> &change)
    {
        Options o = m_settings->options();
        change(o);
        m_settings->setOptions(o);
    }

    // The sound files of the pre-announcement sounds: 3 "always", 4..6 the flags 1..3.
    QString soundPath(int n) const { return path(QStringLiteral("s%1.wav").arg(n)); }
    void writeTapeText(const QString &name, const char16_t *text) { writeFile(name, sjis::fromUnicode(u16(text))); }
    void load(const char *route) { tape().load(m_folder, QString::fromLatin1(route)); }

    QByteArray m_oldConfig;
    QString m_folder;
    WatchingClock m_clock;
    RecordingSound m_sound;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<AnnouncementTape> m_tape;
    RecordingVoice *m_voice = nullptr;
};

const char16_t *const kThree = u"次は駅前です。,0,1\r\n\"次は、市役所前です。\",1,2\r\n終点です。,0,3\r\n";

} // namespace

TEST_F(AnnouncementTapeTest, InitTellsWhetherSpeechIsUsable)
{
    QSignalSpy changed(&tape(), &AnnouncementTape::stateChanged);
    initRecordingVoice();
    EXPECT_TRUE(tape().available());
    EXPECT_TRUE(tape().frameEnabled());
    EXPECT_EQ(tape().title(), u16(u"音合使用可"));
    EXPECT_EQ(AnnouncementTape::availableTitle(), u16(u"音合使用可"));
    EXPECT_FALSE(tape().buttonsEnabled()) << "only a successful load enables the buttons";
    EXPECT_NE(tape().voice(), nullptr);
    EXPECT_EQ(changed.count(), 1);

    tape().release();
    EXPECT_EQ(tape().voice(), nullptr);

    // No voice can be made: the frame goes off whatever it was.
    tape().setFrameEnabled(true);
    changed.clear();
    tape().init([]() -> std::unique_ptr<Voice> { return nullptr; });
    EXPECT_FALSE(tape().available());
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_EQ(tape().title(), u16(u"音合使用不可"));
    EXPECT_EQ(AnnouncementTape::unavailableTitle(), u16(u"音合使用不可"));
    EXPECT_EQ(changed.count(), 1);

    // Without the voice the file is still read at each route setting, but nothing is enabled.
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    EXPECT_EQ(tape().count(), 3);
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_FALSE(tape().buttonsEnabled());
}

TEST_F(AnnouncementTapeTest, TheSynthesizedVoiceIsUsableWhereItsDataIsInstalled)
{
    initSynthesizedVoice();
    ASSERT_TRUE(tape().available()) << "the dictionary and the Japanese voice are installed by scripts/setup";
    EXPECT_NE(tape().voice(), nullptr);

    SpeechEngine::setResourceDirs(QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"));
    tape().setFrameEnabled(true);
    initSynthesizedVoice();
    EXPECT_FALSE(tape().available());
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_EQ(tape().title(), u16(u"音合使用不可"));
    EXPECT_EQ(tape().voice(), nullptr);
}

TEST_F(AnnouncementTapeTest, OnWindowsVistaTheTapeIsOffAndNoFileIsRead)
{
    tape().setSystemName([] { return QStringLiteral("Windows Vista"); });
    tape().setFrameEnabled(true);
    int voicesMade = 0;
    const auto maker = [&]() -> std::unique_ptr<Voice> {
        ++voicesMade;
        return std::make_unique<RecordingVoice>();
    };
    tape().init(maker);
    EXPECT_EQ(voicesMade, 0);
    EXPECT_FALSE(tape().available());
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_EQ(tape().title(), u16(u"音合使用不可"));
    EXPECT_EQ(tape().voice(), nullptr);
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    EXPECT_EQ(tape().count(), 0);

    tape().setSystemName([] { return QStringLiteral("Windows Vista SP2"); }); // only the exact name switches it off
    tape().init(maker);
    EXPECT_TRUE(tape().available());
    EXPECT_EQ(voicesMade, 1);
}

TEST_F(AnnouncementTapeTest, ALoadEnablesTheButtonsAndAFailedLoadKeepsWhatItMust)
{
    initRecordingVoice();
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    EXPECT_EQ(tape().count(), 3);
    EXPECT_EQ(tape().position(), 0);
    EXPECT_TRUE(tape().frameEnabled());
    EXPECT_TRUE(tape().buttonsEnabled());
    EXPECT_EQ(tape().stepFlag(2), 1);
    EXPECT_EQ(tape().soundFlag(3), 3);
    for (qint32 n : {0, 4, -1}) {
        EXPECT_EQ(tape().stepFlag(n), 0) << n;
        EXPECT_EQ(tape().soundFlag(n), 0) << n;
    }
    tape().next();
    ASSERT_EQ(tape().position(), 1);

    // A route without a file: the frame goes off, the old announcements, count and position stay.
    load("99");
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_EQ(tape().count(), 3);
    EXPECT_EQ(tape().position(), 1);
    EXPECT_EQ(tape().soundFlag(3), 3);
    EXPECT_TRUE(tape().buttonsEnabled()) << "the buttons' own state stays";
    tape().setFrameEnabled(true); // as the display clear's release does
    tape().clearSpokenLog();
    tape().next();
    EXPECT_EQ(tape().spokenLog(), QStringList({u16(u"次は、市役所前です。")}));

    // A file that fails in its third record: the new count, the records read so far, the failing record's number.
    writeTapeText(QStringLiteral("7tp.csv"), u"あ,0,0\r\nい,1,0\r\nう,0,40000\r\nえ,0,0\r\n");
    load("7");
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_EQ(tape().count(), 4);
    EXPECT_EQ(tape().position(), 3);
    EXPECT_EQ(tape().stepFlag(2), 1);
    EXPECT_EQ(tape().soundFlag(4), 0);

    // The case of the name does not matter: the options write the pattern as "*****Tp.csv".
    writeTapeText(QStringLiteral("5Tp.csv"), u"あ,0,0\r\n");
    load("5");
    EXPECT_TRUE(tape().frameEnabled());
    EXPECT_EQ(tape().count(), 1);
    EXPECT_EQ(tape().position(), 0);
}

TEST_F(AnnouncementTapeTest, StepsThroughTheAnnouncementsAndStopsAtTheEnds)
{
    initRecordingVoice();
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    const QString e1 = u16(u"次は駅前です。"), e2 = u16(u"次は、市役所前です。"), e3 = u16(u"終点です。");
    const struct
    {
        bool next;
        qint32 pos;
        QString spoken; // "" when the step speaks nothing
    } steps[] = {
        {false, 1, QString()}, // right after a load: onto announcement 1, silently
        {true, 2, e2},         {true, 3, e3},  {true, 3, QString()},  // past the last: stays, silent
        {false, 2, e2},        {false, 1, e1}, {false, 1, QString()}, // before the first: stays, silent
        {true, 2, e2},
    };
    int n = 0;
    for (const auto &s : steps) {
        tape().clearSpokenLog();
        s.next ? tape().next() : tape().back();
        EXPECT_EQ(tape().position(), s.pos) << "step " << n;
        EXPECT_EQ(tape().spokenLog(), s.spoken.isEmpty() ? QStringList() : QStringList({s.spoken})) << "step " << n;
        ++n;
    }
    EXPECT_EQ(m_voice->spoken(), (QStringList{e2, e3, e2, e1, e2}));

    // A second route with a shorter file: the tape stops at its last line.
    writeTapeText(QStringLiteral("3tp.csv"), u"一つ目,0,0\r\n二つ目,0,0\r\n");
    load("3");
    for (int i = 0; i < 4; ++i)
        tape().next();
    EXPECT_EQ(tape().position(), 2);

    // An empty file: nothing to step onto.
    writeTapeText(QStringLiteral("4tp.csv"), u"");
    load("4");
    tape().clearSpokenLog();
    tape().next();
    EXPECT_EQ(tape().count(), 0);
    EXPECT_EQ(tape().position(), 0);
    EXPECT_TRUE(tape().spokenLog().isEmpty());
}

TEST_F(AnnouncementTapeTest, PlaysThePreAnnouncementSoundChosenByTheOptions)
{
    initRecordingVoice();
    writeTapeText(QStringLiteral("12tp.csv"), u"あ,0,1\r\nい,0,2\r\nう,0,3\r\nえ,0,0\r\nお,0,4\r\nか,0,-1\r\n");
    const auto s3 = [this](int n) { return PlayedSound{soundPath(n), QStringLiteral("S3"), false}; };
    const auto s2 = [this](int n) { return PlayedSound{soundPath(n), QStringLiteral("S2"), false}; };
    // By the announcement's flag, or with no rule chosen by a settings file, likewise:
    // flags 1..3 choose their sound on S3; any other flag, no sound.
    for (PreAnnouncementRule rule : {PreAnnouncementRule::ByFlag, PreAnnouncementRule::None}) {
        SCOPED_TRACE(int(rule));
        setOptions([&](Options &o) { o.preAnnouncementRule = rule; });
        load("12");
        m_sound.clear();
        for (int i = 0; i < 6; ++i)
            tape().next();
        EXPECT_EQ(m_sound.played(), (QList<PlayedSound>{s3(4), s3(5), s3(6)}));
        // Back chooses by the flag of the announcement arrived at, on S2.
        m_sound.clear();
        tape().back(); // onto 5, flag 4: no sound
        tape().back(); // onto 4, flag 0: no sound
        tape().back(); // onto 3, flag 3
        EXPECT_EQ(m_sound.played(), QList<PlayedSound>{s2(6)});
    }

    // "Always": the next step plays its sound whatever the flag; the back step still goes by the flag.
    setOptions([](Options &o) { o.preAnnouncementRule = PreAnnouncementRule::Always; });
    m_sound.clear();
    tape().next(); // onto 4, flag 0
    tape().back(); // onto 3, flag 3
    EXPECT_EQ(m_sound.played(), (QList<PlayedSound>{s3(3), s2(6)}));
}

TEST_F(AnnouncementTapeTest, APreAnnouncementSoundPlayedToItsEndComesBeforeTheSpeech)
{
    initRecordingVoice();
    writeTapeText(QStringLiteral("12tp.csv"), u"あ,0,1\r\nい,0,1\r\nう,0,1\r\nえ,1,1\r\n");
    load("12");
    qsizetype spokenWhilePlaying = -1;
    m_sound.setOnPlay([&](const PlayedSound &) { spokenWhilePlaying = m_voice->spoken().size(); });
    const struct
    {
        Playback playback;
        bool toTheEnd;
    } cases[] = {{Playback::ToTheEnd, true}, {Playback::Meanwhile, false}, {Playback::None, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.playback));
        setOptions([&](Options &o) { o.preAnnouncementPlayback = c.playback; });
        m_sound.clear();
        const qsizetype spokenBefore = m_voice->spoken().size();
        tape().next();
        ASSERT_EQ(m_sound.played().size(), 1);
        EXPECT_EQ(m_sound.played().first().toTheEnd, c.toTheEnd);
        EXPECT_EQ(spokenWhilePlaying, spokenBefore) << "the speech began before the sound";
        EXPECT_EQ(m_voice->spoken().size(), spokenBefore + 1);
    }
}

// The same through the mixer's channels: a sound played to its end holds the
// speech back for the length of the sound.
TEST_F(AnnouncementTapeTest, ThroughTheMixerASoundPlayedToItsEndIsWaitedFor)
{
    MixerSoundOutput mixer;
    makeTape(mixer);
    initRecordingVoice();
    ASSERT_TRUE(soundtest::makeTone(path(QStringLiteral("s4.wav")), 440, 0.2)); // a tone of 0.2 s
    writeTapeText(QStringLiteral("12tp.csv"), u"あ,0,1\r\nい,0,1\r\n");
    load("12");
    qsizetype spokenAtFirstWait = -1;
    m_clock.m_onWait = [&](int) {
        if (spokenAtFirstWait < 0)
            spokenAtFirstWait = tape().spokenLog().size();
    };

    setOptions([](Options &o) { o.preAnnouncementPlayback = Playback::Meanwhile; });
    clearSoundLog();
    tape().next();
    EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("play K100S3 from 0")))
        << soundCommandLog().join(u'|').toStdString();
    EXPECT_EQ(m_clock.waitedMs(), 0);

    setOptions([](Options &o) { o.preAnnouncementPlayback = Playback::ToTheEnd; });
    clearSoundLog();
    tape().clearSpokenLog();
    tape().next();
    EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("play K100S3 from 0 wait")))
        << soundCommandLog().join(u'|').toStdString();
    EXPECT_GE(m_clock.waitedMs(), 200);
    EXPECT_EQ(spokenAtFirstWait, 0) << "the speech began before the sound had ended";
    EXPECT_EQ(tape().spokenLog(), QStringList({u16(u"い")}));
}

TEST_F(AnnouncementTapeTest, SpeaksTheAnnouncementAndStopsOnRequest)
{
    initRecordingVoice();
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    tape().next();
    EXPECT_EQ(m_voice->spoken(), QStringList{u16(u"次は駅前です。")});
    EXPECT_EQ(m_voice->status(), 1);
    const int stops = m_voice->stops();
    tape().stop();
    EXPECT_EQ(m_voice->stops(), stops + 1);
    EXPECT_EQ(m_voice->status(), 0);

    // A voice that cannot speak the text: stopped, and the step goes on silently.
    m_voice->failNext();
    tape().next();
    EXPECT_EQ(tape().position(), 2);
    EXPECT_EQ(m_voice->stops(), stops + 3) << "stopped before the text, and again after its failure";
    EXPECT_EQ(m_voice->status(), 0);
    tape().next();
    EXPECT_EQ(m_voice->status(), 1);
}

TEST_F(AnnouncementTapeTest, TheSynthesizedVoiceSpeaksTheKanaOfTheAnnouncement)
{
    initSynthesizedVoice();
    ASSERT_TRUE(tape().available());
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    tape().next();
    engine().waitUntilSynthesised();
    EXPECT_EQ(engine().lastKana(), u16(u"ツギワエキマエデス。"));
    EXPECT_EQ(tape().voice()->status(), 1);
    tape().stop();
    EXPECT_EQ(tape().voice()->status(), 0);

    // An engine that cannot synthesise: the step goes on silently.
    QTemporaryDir fake;
    for (const char *name : {"sys.dic", "dicrc"})
        testsupport::writeBytes(fake.filePath(QLatin1String(name)), QByteArray());
    SpeechEngine::setResourceDirs(fake.path(), SpeechEngine::voiceDataDir());
    initSynthesizedVoice();
    ASSERT_TRUE(tape().available());
    tape().next();
    EXPECT_EQ(tape().position(), 2);
    engine().waitUntilSynthesised();
    EXPECT_EQ(tape().voice()->status(), -1);
}

TEST_F(AnnouncementTapeTest, AfterReleaseTheStepsGoOnWithoutAVoice)
{
    initRecordingVoice();
    writeTapeText(QStringLiteral("12tp.csv"), kThree);
    load("12");
    tape().release();
    tape().next();
    tape().stop();
    EXPECT_EQ(tape().position(), 1);
    EXPECT_EQ(tape().spokenLog(), QStringList{u16(u"次は駅前です。")}) << "the log is kept without a voice";
}

TEST_F(AnnouncementTapeTest, TheSpokenLogKeepsTheLatest256Texts)
{
    initRecordingVoice();
    for (int i = 1; i <= 300; ++i)
        tape().speakText(QString::number(i));
    ASSERT_EQ(tape().spokenLog().size(), 256);
    EXPECT_EQ(tape().spokenLog().first(), QStringLiteral("45"));
    EXPECT_EQ(tape().spokenLog().last(), QStringLiteral("300"));
    EXPECT_EQ(m_voice->spoken().size(), 300);
    tape().clearSpokenLog();
    EXPECT_TRUE(tape().spokenLog().isEmpty());
}
