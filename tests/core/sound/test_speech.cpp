/*
 * Drives the speech engine from text to sound: a text becomes kana, the kana becomes PCM samples,
 * and the samples play on the mixer's speech channel. The tests look at these stages through the
 * engine's accessors, and wait for the synthesis after Speak before they read a result. The
 * resource folders are static state of the engine and the settings folder comes from the
 * environment, so the fixture sets both again before each test. The program's entry point stands
 * here too.
 */
#include "support/SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/sound/KanaReader.h"
#include "core/sound/ReadingList.h"
#include "core/sound/SoundMixer.h"
#include "core/sound/SpeechEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using soundtest::hasKanji;
using soundtest::u16;

// GoogleTest builds a new fixture for each test, so each one gets an empty settings folder, and
// adjustments saved by one test do not reach the next.
class Speech : public ::testing::Test
{
protected:
    void SetUp() override
    {
        appinfo::setExecutablePath(QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/K100"));
        ASSERT_TRUE(m_config.isValid());
        // Must come before anything loads or saves adjustments, so that a test writes into the
        // temporary folder and not into the settings of whoever runs it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        SpeechEngine::setResourceDirs(QString(), QString());
    }
    // A test may end, even by a failed assertion, with the folders pointing at a fake or absent
    // place; the static setting would outlive it.
    void TearDown() override { SpeechEngine::setResourceDirs(QString(), QString()); }
    QTemporaryDir m_config;
};

} // namespace

TEST_F(Speech, SpeaksAKanjiSentenceFromItsKatakanaPronunciation)
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine) << "the dictionary or the Japanese voice is missing";
    EXPECT_EQ(engine->openMs(), 0) << "creating the engine must not open MeCab and espeak-ng";

    engine->Speak(u16(u"次は市役所前です。お降りの方はボタンを押してください。"));
    engine->waitUntilSynthesised();
    const QString kana = engine->lastKana();
    EXPECT_FALSE(hasKanji(kana)) << kana.toStdString();
    EXPECT_EQ(kana, u16(u"ツギワシヤクショマエデス。オオリノカタワボタンヲオシテクダサイ。"));

    const std::vector<int16_t> pcm = engine->lastPcm();
    EXPECT_GT(pcm.size(), size_t(SpeechEngine::pcmRate())) << "more than a second of speech";
    EXPECT_EQ(engine->lastPcmSamples(), pcm.size());
    EXPECT_GT(soundtest::rms(pcm), 500.0) << "the speech is not silent";
    // With more than a second of sound, this check comes well before the playback ends.
    EXPECT_EQ(engine->Status(), 1) << "speaking returns at once while the speech goes on";
    // The time stays 0 until the first speech, which does the opening.
    EXPECT_GT(engine->openMs(), 0);
    EXPECT_LT(engine->openMs(), 3000);

    engine->Stop();
    EXPECT_EQ(engine->Status(), 0);
    EXPECT_FALSE(mixer::playing(mixer::speechChannel()));
}

TEST_F(Speech, ANewSpeechCutsTheOldOne)
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine);
    engine->Speak(u16(u"次は終点、駅前です。"));
    engine->waitUntilSynthesised();
    // The count is kept because the second speech replaces the samples; the two texts differ in
    // length, so an equal count would point to the old speech.
    const size_t first = engine->lastPcmSamples();
    engine->Speak(u16(u"発車します。"));
    engine->waitUntilSynthesised();
    EXPECT_EQ(engine->lastKana(), u16(u"ハッシャシマス。"));
    EXPECT_NE(engine->lastPcmSamples(), first);
    EXPECT_EQ(engine->Status(), 1);
    engine.reset(); // releasing the engine silences it
    EXPECT_FALSE(mixer::playing(mixer::speechChannel()));
}

TEST_F(Speech, NothingToSayIsSilenceNotAFailure)
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine);
    // The last text is not empty but leaves nothing to voice, so a check for empty text alone
    // would not pass here.
    for (const char16_t *text : {u"", u"  ", u"〆、。"}) {
        engine->Speak(u16(text));
        engine->waitUntilSynthesised();
        EXPECT_EQ(engine->Status(), 0) << QString::fromUtf16(text).toStdString();
        EXPECT_TRUE(engine->lastPcm().empty());
    }
}

TEST_F(Speech, ATextThatCannotBeSynthesisedGivesMinusOne)
{
    // A dictionary folder that looks complete but holds no dictionary: found
    // by the creation, failing at the first speech.
    QTemporaryDir fake;
    for (const char *name : {"sys.dic", "dicrc", "matrix.bin", "char.bin", "unk.dic"}) {
        QFile f(fake.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("garbage");
    }
    // The voice folder stays the real one, so the garbage dictionary is the only cause of the
    // failure.
    SpeechEngine::setResourceDirs(fake.path(), SpeechEngine::voiceDataDir());
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine);
    engine->Speak(u16(u"次は駅前です。"));
    engine->waitUntilSynthesised();
    // The creation succeeded, so the failure shows only in the status: -1, where silence gives 0.
    EXPECT_EQ(engine->Status(), -1);
    EXPECT_FALSE(mixer::playing(mixer::speechChannel()));
}

TEST_F(Speech, IsUnavailableWithoutTheDictionaryOrTheVoice)
{
    // Both real folders are looked up before either is replaced, so that below just one is wrong
    // at a time.
    const QString dic = SpeechEngine::dictionaryDir();
    const QString voice = SpeechEngine::voiceDataDir();
    ASSERT_FALSE(dic.isEmpty());
    ASSERT_FALSE(voice.isEmpty());
    SpeechEngine::setResourceDirs(QStringLiteral("/nonexistent/naist-jdic"), voice);
    EXPECT_EQ(SpeechEngine::create(), nullptr);
    SpeechEngine::setResourceDirs(dic, QStringLiteral("/nonexistent/espeak-ng-data"));
    EXPECT_EQ(SpeechEngine::create(), nullptr);
    SpeechEngine::setResourceDirs(QString(), QString());
    EXPECT_NE(SpeechEngine::create(), nullptr);
}

TEST_F(Speech, KeepsItsAdjustmentsInAFileOfItsOwn)
{
    // Confirms the redirection made in SetUp, since this test goes on to overwrite the file.
    EXPECT_TRUE(SpeechEngine::paramsPath().startsWith(m_config.path()));
    EXPECT_EQ(SpeechEngine::loadParams(), VoiceParams()); // no file yet

    VoiceParams p;
    p.speed = 220;
    p.pitch = 30;
    p.volume = 150;
    ASSERT_TRUE(SpeechEngine::saveParams(p));
    EXPECT_EQ(SpeechEngine::loadParams(), p);
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->params(), p) << "a new engine starts with the saved values";

    // A hostile file: values out of range are clamped, nonsense is the default.
    QFile f(SpeechEngine::paramsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One fault for each key: 99999 comes back as kMaxSpeed, abc as the default pitch and -5 as 0.
    // The stray bytes at the end must not spoil the lines before them.
    f.write("[voice]\nspeed=99999\npitch=abc\nvolume=-5\n\x01\x02\xff garbage\n");
    // Closing flushes the text to disk before loadParams reads it.
    f.close();
    const VoiceParams q = SpeechEngine::loadParams();
    EXPECT_EQ(q.speed, VoiceParams::kMaxSpeed);
    EXPECT_EQ(q.pitch, VoiceParams().pitch);
    EXPECT_EQ(q.volume, 0);
}

TEST_F(Speech, TheAdjustmentsChangeTheVoice)
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine);
    // Read once, so that the three syntheses differ only in their parameters.
    const QString kana = engine->toKana(u16(u"次は市役所前です。"));
    std::vector<int16_t> slow, fast, quiet;
    VoiceParams p;
    p.speed = 100;
    engine->setParams(p);
    ASSERT_TRUE(engine->synthesize(kana, slow));
    p.speed = 300;
    engine->setParams(p);
    ASSERT_TRUE(engine->synthesize(kana, fast));
    // The speed is still 300, so this differs from the fast sample in volume alone.
    p.volume = 20;
    engine->setParams(p);
    ASSERT_TRUE(engine->synthesize(kana, quiet));
    // A third of the speed would ideally give three times the length; asking for more than one and
    // a half leaves room for parts that do not scale evenly.
    EXPECT_GT(slow.size(), fast.size() * 3 / 2);
    EXPECT_LT(soundtest::rms(quiet), soundtest::rms(fast) / 2);
}

int main(int argc, char **argv)
{
    // Lives until main returns, so it is there for every test. Tests defined below main run as
    // well, since they register themselves before main starts.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST_F(Speech, NoReadingOfARealStopNameIsSpokenAsALetterName)
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine);
    // espeak-ng names a character it cannot read in English ("Japanese
    // letter", "N", "T"): its phonemes switch to English for it.
    const auto spelled = [](const QString &phonemes) {
        return phonemes.contains(QStringLiteral("(en)")) || phonemes.contains(QStringLiteral("l'et@"));
    };
    // These strings skip forVoice, which would turn シナノオーマチ into シナノオオマチ. If the check missed
    // them, the loop below would pass without proving anything.
    for (const char16_t *raw : {u"シナノオーマチ", u"カミイーダ", u"NTTマエ", u"ァ"})
        EXPECT_TRUE(spelled(engine->phonemes(u16(raw)))) << "the check sees " << QString::fromUtf16(raw).toStdString();

    QStringList errors;
    const QList<readinglist::Name> names = readinglist::load(
        QString::fromLocal8Bit(qgetenv("KESTROVA_TEST_DATA")) + QStringLiteral("/speech/stop-readings.tsv"), &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // A short or empty list would let the loop pass with little or nothing checked.
    ASSERT_GT(names.size(), 300);
    for (const readinglist::Name &n : names) {
        const QString voice = reading::forVoice(engine->toKana(n.name));
        // An empty text has no letter names in it and would pass the next check unnoticed.
        EXPECT_FALSE(voice.isEmpty()) << n.name.toStdString();
        const QString phonemes = engine->phonemes(voice);
        EXPECT_FALSE(spelled(phonemes)) << n.name.toStdString() << " as " << voice.toStdString() << ": "
                                        << phonemes.toStdString();
    }
}
