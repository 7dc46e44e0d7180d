#include "support/SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/sound/KanaReader.h"
#include "core/sound/LatinReading.h"
#include "core/sound/NumberReading.h"
#include "core/sound/PhraseTable.h"

#include <gtest/gtest.h>

namespace {

using soundtest::hasKanji;
using soundtest::u16;

// The reader as the speech engine builds it: the installed dictionary and the shipped table.
class Reader : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        appinfo::setExecutablePath(QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/K100"));
    }
    void SetUp() override
    {
        QStringList errors;
        m_reader.setTable(PhraseTable::shipped(&errors));
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(m_reader.open(KanaReader::findDictionary())) << "naist-jdic is not installed";
    }
    KanaReader m_reader;
};

} // namespace

TEST(NumberReading, ReadsNumbersAsWords)
{
    const struct
    {
        const char *digits;
        const char16_t *want;
    } cases[] = {
        {"0", u"ゼロ"},
        {"7", u"ナナ"},
        {"10", u"ジュー"},
        {"14", u"ジューヨン"},
        {"123", u"ヒャクニジューサン"},
        {"300", u"サンビャク"},
        {"680", u"ロッピャクハチジュー"},
        {"1000", u"セン"},
        {"3800", u"サンゼンハッピャク"},
        {"10000", u"イチマン"},
        {"10000000", u"イッセンマン"},
        {"230000", u"ニジューサンマン"},
        {"100000001", u"イチオクイチ"},
        {"1000000000000", u"イッチョー"},
        {"0120", u"ゼロイチニゼロ"}, // a leading zero: digit by digit
        {"12345678901234567",
         u"イチニサンヨンゴロクナナハチキューゼロイチニサンヨンゴロクナナ"}, // too long for a number
    };
    for (const auto &c : cases)
        EXPECT_EQ(reading::numberToKana(QString::fromLatin1(c.digits)), u16(c.want)) << c.digits;
}

TEST(NumberReading, TakesTheCounterWithItsSoundChange)
{
    const struct
    {
        const char16_t *text;
        qsizetype length;
        const char16_t *want;
    } cases[] = {
        {u"123番です", 4, u"ヒャクニジューサンバン"},
        {u"3番線", 3, u"サンバンセン"},
        {u"230円", 4, u"ニヒャクサンジューエン"},
        {u"4円", 2, u"ヨエン"},
        {u"1分", 2, u"イップン"},
        {u"3分", 2, u"サンプン"},
        {u"5分", 2, u"ゴフン"},
        {u"10分", 3, u"ジュップン"},
        {u"4時", 2, u"ヨジ"},
        {u"9時30分", 2, u"クジ"},
        {u"1丁目", 3, u"イッチョーメ"},
        {u"2人", 2, u"フタリ"},
        {u"1,500円", 6, u"センゴヒャクエン"},
        {u"1.5", 3, u"イチテンゴ"},
        {u"12a", 2, u"ジューニ"},
        {u"駅", 0, u""},
    };
    for (const auto &c : cases) {
        const reading::NumberMatch m = reading::readNumberAt(u16(c.text), 0);
        EXPECT_EQ(m.length, c.length) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(m.reading, u16(c.want)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(PhraseTable, ReportsFaultyLinesWithFileAndLine)
{
    QStringList errors;
    const PhraseTable t = PhraseTable::parse(u16(u"# comment\n"
                                                 u"お降り\tオオリ\n"
                                                 u"\n"
                                                 u"no tab here\n"
                                                 u"方\tほう\n"     // hiragana is no reading
                                                 u"お降り\tオリ\n" // twice
                                                 u"お降りの方\tオオリノカタ\r\n"),
                                             QStringLiteral("t.tsv"), &errors);
    EXPECT_EQ(t.size(), 2);
    ASSERT_EQ(errors.size(), 3) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("t.tsv:4: ")));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("t.tsv:5: ")));
    EXPECT_TRUE(errors[2].startsWith(QStringLiteral("t.tsv:6: ")));

    QString r;
    EXPECT_EQ(t.matchAt(u16(u"お降りの方は"), 0, &r), 5); // the longest phrase wins
    EXPECT_EQ(r, u16(u"オオリノカタ"));
    EXPECT_EQ(t.matchAt(u16(u"お降りください"), 0, &r), 3);
    EXPECT_EQ(r, u16(u"オオリ"));
    EXPECT_EQ(t.matchAt(u16(u"次は"), 0, &r), 0);
}

TEST(PhraseTable, TheShippedTableLoadsCleanly)
{
    appinfo::setExecutablePath(QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/K100"));
    QStringList errors;
    const PhraseTable t = PhraseTable::shipped(&errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(t.size(), 0);
    for (const PhraseTable::Entry &e : t.entries())
        EXPECT_FALSE(hasKanji(e.reading)) << e.phrase.toStdString();
}

TEST_F(Reader, ReadsRealAnnouncementsAsAnAnnouncerSaysThem)
{
    const struct
    {
        const char16_t *text;
        const char16_t *want;
    } cases[] = {
        // the table: お降り is オオリ, the 方 of a passenger is カタ
        {u"お降りの方は、ボタンを押してお知らせください。", u"オオリノカタワ、ボタンヲオシテオシラセクダサイ。"},
        {u"お降りの際は足元にご注意ください。", u"オオリノサイワアシモトニゴチューイクダサイ。"},
        {u"ICカードをご利用の方は、カードをタッチしてください。",
         u"アイシーカードヲゴリヨーノカタワ、カードヲタッチシテクダサイ。"},
        {u"このバスは駅前行きです。", u"コノバスワエキマエユキデス。"},
        // the dictionary in context: the particle は is ワ, 番 after a number is バン
        {u"次は１２３番、市役所前です。", u"ツギワヒャクニジューサンバン、シヤクショマエデス。"},
        {u"運賃は230円です。", u"ウンチンワニヒャクサンジューエンデス。"},
        {u"両替は停車中にお願いします。", u"リョーガエワテイシャチューニオネガイシマス。"},
        {u"整理券をお取りください。", u"セイリケンヲオトリクダサイ。"},
        // words of announcements that the dictionaries also hold as places keep their reading
        {u"市役所方面行きのバスです。", u"シヤクショホーメンユキノバスデス。"},
        {u"車内では、お立ちの方は手すりにおつかまりください。",
         u"シャナイデワ、オタチノカタワテスリニオツカマリクダサイ。"},
        {u"一日乗車券は車内でお求めください。", u"イチニチジョーシャケンワシャナイデオモトメクダサイ。"},
        // half-width katakana from old files is read too
        {u"ﾊﾞｽが止まります。", u"バスガトマリマス。"},
    };
    for (const auto &c : cases) {
        const QString kana = m_reader.toKana(u16(c.text));
        EXPECT_EQ(kana, u16(c.want)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_FALSE(hasKanji(kana));
    }
}

TEST_F(Reader, NeverPassesAKanjiOn)
{
    // Rare kanji and a name the dictionary does not hold: read one by one, or dropped.
    for (const char16_t *text : {u"次は鬱蒼と茂る森、魑魅魍魎前です。", u"𠮷野家前", u"々〆"}) {
        const QString kana = m_reader.toKana(u16(text));
        EXPECT_FALSE(hasKanji(kana)) << kana.toStdString();
    }
    EXPECT_TRUE(m_reader.toKana(u16(u"𠮷野家前")).endsWith(u16(u"ノヤマエ")));
}

TEST_F(Reader, ReadsTheMarksOfPlaceNamesAndSpellsNoneOut)
{
    // espeak-ng says "Japanese letter" for ヶ, ヵ, ・ and the kana repeat marks
    // when they reach it: the sample route's own stop names hold them.
    const struct
    {
        const char16_t *text;
        const char16_t *want;
    } cases[] = {
        {u"次は、旭ヶ原ニュータウン東入口です。", u"ツギワ、アサヒガハラニュータウンヒガシイリクチデス。"},
        {u"次は、星見ヶ原営業所前です。", u"ツギワ、ホシミガハラエイギョーショマエデス。"},
        {u"次は、緑ヶ丘です。", u"ツギワ、ミドリガオカデス。"},
        {u"3ヶ月", u"サンカゲツ"},
        {u"次は、市民会館・図書館前です。", u"ツギワ、シミンカイカン トショカンマエデス。"},
        {u"ミヽズク", u"ミミズク"},
        {u"アカヾミ", u"アカガミ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_reader.toKana(u16(c.text)), u16(c.want)) << QString::fromUtf16(c.text).toStdString();

    // Whatever the text holds, only kana, the long-vowel mark, pauses and Latin text go on.
    const QString marks = u16(u"ヶヵ・ヽヾゝゞ〇↑☁");
    for (const char16_t *text : {u"霞ヶ浦・鹿島方面↑", u"いすゞ前〇〇☁", u"ヵヶ・"}) {
        const QString kana = m_reader.toKana(u16(text));
        for (QChar c : kana)
            EXPECT_FALSE(marks.contains(c)) << kana.toStdString();
    }
    // Marks it would read as English words ("tilde", "percent") are read as an
    // announcer says them, and a dot between words ("JR.", "No.") spells nothing.
    const struct
    {
        const char16_t *text;
        const char16_t *want;
    } symbols[] = {
        {u"１～３番のりば", u"イチカラサンバンノリバ"},
        {u"9時〜17時", u"クジカラジューシチジ"},
        {u"運賃は10%引きです。", u"ウンチンワジューパーセントビキデス。"},
        {u"ＪＲ．駅前", u"ジェイアール エキマエ"},
    };
    for (const auto &c : symbols)
        EXPECT_EQ(m_reader.toKana(u16(c.text)), u16(c.want)) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(reading::speakable(u16(u"ア&イ+ウ=エ/オ*カ#キ@ク")), u16(u"アアンドイプラスウイコールエ オ カ キ ク"));
    EXPECT_EQ(reading::speakable(u16(u"ヶ・ヵ")), u16(u"ガ カ"));
    EXPECT_EQ(reading::speakable(u16(u"ヽカ")), u16(u"カ")) << "a repeat mark with nothing before it says nothing";
}

TEST(KanaReader, WithoutTheDictionaryReadsOnlyTableNumbersAndKana)
{
    KanaReader r;
    EXPECT_FALSE(r.open(QStringLiteral("/nonexistent/naist-jdic")));
    r.setTable(PhraseTable::parse(u16(u"お降り\tオオリ\n"), QStringLiteral("t")));
    EXPECT_EQ(r.toKana(u16(u"お降りは3番です")), u16(u"オオリハサンバンデス"));
}

TEST_F(Reader, ReadsStopNamesAsAnAnnouncerDoes)
{
    // The pronunciation, and what the voice is given for it.
    const struct
    {
        const char16_t *text;
        const char16_t *kana;
        const char16_t *voice;
    } cases[] = {
        // Latin letters: the Japanese names of the letters, known words as words, romaji as Japanese
        {u"NTT前です", u"エヌティーティーマエデス", u"エヌティイティイマエデス"},
        {u"ＮＨＫ放送センター", u"エヌエイチケーホーソーセンター", u"エヌエイチケエホオソオセンタア"},
        {u"JA広島病院前", u"ジェイエーヒロシマビョーインマエ", u"ジェイエエヒロシマビョオインマエ"},
        {u"KYOTO", u"キョート", u"キョオト"},
        {u"Shinjuku", u"シンジュク", u"シンジュク"},
        {u"YRP野比", u"ワイアールピーノビ", u"ワイアアルピイノビ"},
        // long vowels after ノ, ゴ, ミ, spelt out by the place dictionary (and for the voice)
        {u"信濃大町", u"シナノオオマチ", u"シナノオオマチ"},
        {u"美濃太田", u"ミノオオタ", u"ミノオオタ"},
        {u"上飯田", u"カミイイダ", u"カミイイダ"},
        {u"越後大野", u"エチゴオオノ", u"エチゴオオノ"},
        // counters after digits and after kanji numbers alike
        {u"本町３丁目", u"ホンマチサンチョーメ", u"ホンマチサンチョオメ"},
        {u"本町三丁目", u"ホンマチサンチョーメ", u"ホンマチサンチョオメ"},
        {u"六本木一丁目", u"ロッポンギイッチョーメ", u"ロッポンギイッチョオメ"},
        {u"２号車", u"ニゴーシャ", u"ニゴオシャ"},
        {u"国道１号", u"コクドーイチゴー", u"コクドオイチゴオ"},
        {u"北18条", u"キタジューハチジョー", u"キタジュウハチジョオ"},
        {u"四条", u"シジョー", u"シジョオ"},
        // 々 repeats the kanji before it, also after a split
        {u"市野々", u"イチノノ", u"イチノノ"},
        {u"新島々", u"シンシマシマ", u"シンシマシマ"},
        // 町 after a name the dictionary does not hold
        {u"うねめ町", u"ウネメチョー", u"ウネメチョオ"},
        {u"有玉北町", u"アリタマキタマチ", u"アリタマキタマチ"},
        // a name's prefix and suffix, a given name avoided
        {u"中三田", u"ナカミタ", u"ナカミタ"},
        {u"次は、上伊集院です。", u"ツギワ、カミイジューインデス。", u"ツギワ、カミイジュウインデス。"},
        {u"丸山下", u"マルヤマシタ", u"マルヤマシタ"},
        {u"福井口", u"フクイグチ", u"フクイグチ"},
        // a kanji without a word of the dictionary, read from KANJIDIC
        {u"曳舟", u"ヒキフネ", u"ヒキフネ"},
        // names the place dictionary holds: whole (a station's reading first), or in parts
        {u"最上", u"モガミ", u"モガミ"},
        {u"塩山", u"エンザン", u"エンザン"},
        {u"三島二日町", u"ミシマフツカマチ", u"ミシマフツカマチ"},
        {u"次は、蔵本駅前です。", u"ツギワ、クラモトエキマエデス。", u"ツギワ、クラモトエキマエデス。"},
        {u"中鈴", u"ナカスズ", u"ナカスズ"},
        {u"焼鮒", u"ヤキフナ", u"ヤキフナ"},
    };
    for (const auto &c : cases) {
        const QString kana = m_reader.toKana(u16(c.text));
        EXPECT_EQ(kana.toStdString(), u16(c.kana).toStdString()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(reading::forVoice(kana).toStdString(), u16(c.voice).toStdString());
    }
}

TEST(KanaReader, ReadsLatinLettersAndRomaji)
{
    const struct
    {
        const char *word;
        const char16_t *want;
    } cases[] = {
        {"NTT", u"エヌティーティー"}, {"JA", u"ジェイエー"},           {"wxyz", u"ダブリューエックスワイゼット"},
        {"Sapporo", u"サッポロ"},     {"SHIMBASHI", u"シンバシ"},      {"Hatchobori", u"ハッチョボリ"},
        {"Ikebukuro", u"イケブクロ"}, {"park", u"ピーエーアールケー"}, {"Chiba", u"チバ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reading::readLatinWord(QString::fromLatin1(c.word)), u16(c.want)) << c.word;
    EXPECT_TRUE(reading::romajiToKana(u"xyz").isEmpty());
    EXPECT_EQ(reading::romajiToKana(u"Kyouto"), u16(u"キョウト"));
}

TEST(KanaReader, VoiceTextHoldsOnlyWhatTheVoiceReads)
{
    const struct
    {
        const char16_t *kana;
        const char16_t *want;
    } cases[] = {
        {u"トーキョー", u"トオキョオ"},         // ー is the vowel before it
        {u"シナノオーマチ", u"シナノオオマチ"}, // after ノオ and ミイ the voice names the mark "Japanese letter"
        {u"カミイーダ", u"カミイイダ"},
        {u"ーンーッー", u"ンッ"},   // after nothing, ン or ッ it lengthens nothing
        {u"ァイ", u"アイ"},         // a small kana that joins nothing
        {u"ファイル", u"ファイル"}, // and one that joins
        {u"ヵヶヮ", u"カケワ"},
        {u"ア、イ。ウ!エ?", u"ア、イ。ウ。エ。"}, // pauses
        {u"ア  イ", u"ア イ"},
        {u"アABC漢字〇", u"ア"}, // nothing else
    };
    for (const auto &c : cases)
        EXPECT_EQ(reading::forVoice(u16(c.kana)), u16(c.want)) << QString::fromUtf16(c.kana).toStdString();
}

TEST_F(Reader, AReadingWrittenIntoTheTextIsSpokenAndNeverShown)
{
    const struct
    {
        const char16_t *text;
        const char16_t *kana;
        const char16_t *shown;
    } cases[] = {
        {u"次は、曳舟《ひきふね》です。", u"ツギワ、ヒキフネデス。", u"次は、曳舟です。"},
        // the reading is for the whole kanji run before it, or for what follows the bar
        {u"次は、京成曳舟《ひきふね》です。", u"ツギワ、ヒキフネデス。", u"次は、京成曳舟です。"},
        {u"次は、京成｜曳舟《ひきふね》です。", u"ツギワ、ケイセイヒキフネデス。", u"次は、京成曳舟です。"},
        {u"次は、｜上町《うえまち》一丁目です。", u"ツギワ、ウエマチイッチョーメデス。", u"次は、上町一丁目です。"},
        {u"次は、|NTT《えぬてぃてぃ》前です。", u"ツギワ、エヌティティマエデス。", u"次は、NTT前です。"},
        // not a reading: marks with kanji inside, or nothing before, stay as they are
        {u"《重要》お知らせ", u"ジューヨーオシラセ", u"《重要》お知らせ"},
        {u"《》です", u"デス", u"《》です"},
        {u"曳舟《ひきふね", u"ヒキフネヒキフネ", u"曳舟《ひきふね"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(m_reader.toKana(u16(c.text)).toStdString(), u16(c.kana).toStdString());
        EXPECT_EQ(reading::withoutInlineReadings(u16(c.text)).toStdString(), u16(c.shown).toStdString());
    }
}

TEST_F(Reader, TheUsersListWinsOverTheShippedOne)
{
    QStringList errors;
    m_reader.setUserTable(
        PhraseTable::parse(u16(u"曳舟\tヒキブネ\nお降り\tオリ\nntt\tエヌテー\n"), QStringLiteral("user"), &errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(m_reader.toKana(u16(u"曳舟")).toStdString(), "ヒキブネ");
    // At a place where both match, the user's phrase is taken, though the shipped one is longer.
    EXPECT_EQ(m_reader.toKana(u16(u"お降りの方は")).toStdString(), "オリノカタワ");
    EXPECT_EQ(m_reader.toKana(u16(u"NTT前")).toStdString(), "エヌテーマエ") << "a Latin word whatever its case";
}

TEST_F(Reader, NamesWhatItLeavesUnread)
{
    KanaReader bare;
    ASSERT_TRUE(bare.open(KanaReader::findDictionary()));
    bare.setKanjiFile(QString());      // no KANJIDIC: 曳 has no reading
    bare.setPlaceNamesFile(QString()); // nor the station 曳舟
    const KanaReader::Reading r = bare.read(u16(u"曳舟前☁"));
    EXPECT_EQ(r.kana.toStdString(), "フネマエ");
    EXPECT_EQ(r.unread, QStringList({u16(u"曳"), u16(u"☁")}));
    EXPECT_TRUE(m_reader.read(u16(u"曳舟前")).unread.isEmpty());
}
