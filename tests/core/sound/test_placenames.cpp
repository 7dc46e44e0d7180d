// The dictionary of place names (ENAMDICT's format, searched in its file) and
// how its names compose with the morphological dictionary's readings, on
// small dictionaries written here; and files that are no dictionary.
#include "support/FolderTest.h"
#include "support/SoundTestUtil.h"
#include "support/TestSupport.h"

#include "core/sound/EucJp.h"
#include "core/sound/KanaReader.h"
#include "core/sound/PlaceNames.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using soundtest::u16;

// Lines in EUC-JP, in the order of their bytes.
QList<QByteArray> encodedLines(const QStringList &lines)
{
    EucJp euc;
    QList<QByteArray> encoded;
    for (const QString &line : lines) {
        const std::optional<QByteArray> bytes = euc.encode(line);
        EXPECT_TRUE(bytes.has_value()) << line.toStdString();
        encoded << bytes.value_or(QByteArray());
    }
    std::sort(encoded.begin(), encoded.end());
    return encoded;
}

// A dictionary as ENAMDICT writes it.
QByteArray dictionary(const QStringList &lines)
{
    return encodedLines(lines).join('\n') + '\n';
}

// Family names of two kana and a kanji, so that a file has as many lines
// around the names searched as the real one's parts: 10 000 lines, some 290 KB.
QStringList filler()
{
    QStringList lines;
    for (char16_t a = u'あ'; a <= u'ん'; ++a)
        for (char16_t b = u'あ'; b <= u'ん'; ++b)
            for (const char16_t *c : {u"沢", u"浜"})
                if (lines.size() < 10000)
                    lines << QString(QChar(a)) + QChar(b) + u16(c) + QStringLiteral(" [") + QChar(a) + QChar(b) +
                                 QStringLiteral("さわ] /(s) Sawa/");
    return lines;
}

const QStringList &names()
{
    static const QStringList lines = {
        u16(u"　？？？ /ENAMDICT - Japanese Proper Name Dictionary File/"),
        u16(u"曳舟 [ひきふね] /(s) Hikifune/"),
        u16(u"曳舟駅 [ひきふねえき] /(st) Hikifune Station/"),
        u16(u"上川 [うえかわ] /(s) Uekawa/"),
        u16(u"上川 [かみかわ] /(p,s) Kamikawa/"),
        u16(u"上川 [かみがわ] /(p) Kamigawa/"),
        u16(u"上川原 [かみかわら] /(p) Kamikawara/"),
        u16(u"東京 [とうきょう] /(p) Tokyo/"),
        u16(u"壊れ [こわれ /(p) Koware/"),     // no closing bracket
        u16(u"壊れ物 [ABC] /(p) Kowaremono/"), // a reading that is no kana
        u16(u"西町 [にしちょう] /(p) Nishichō/"),
        u16(u"西町 [にしまち] /(p,s) Nishimachi/"),
        u16(u"西町駅 [にしちょうえき] /(st) Nishichō Station/"),
        u16(u"あいう /(g) Aiu/(p) Aiu (place)/"), // a name in kana, a place in its second group
        u16(u"塩山 [えんざん] /(p,s) Enzan/"),
        u16(u"塩山 [しおやま] /(p,s) Shioyama/"),
        u16(u"塩山駅 [えんざんえき] /(st) Enzan Station/"),
        u16(u"最上 [もがみ] /(p,s) Mogami/"),
        u16(u"最上駅 [もがみえき] /(st) Mogami Station/"),
        u16(u"中鈴 [なかすず] /(p) Nakasuzu/"),
        u16(u"三重町 [みえまち] /(p) Miemachi/"),
        u16(u"久田 [ひさだ] /(p,s) Hisada/"),
        u16(u"湯川 [ゆかわ] /(p,s) Yukawa/"),
        u16(u"湯川 [ゆがわ] /(p,s) Yugawa/"),
        u16(u"車内 [くるまうち] /(p) Kurumauchi/"),
        u16(u"一日 [ひといち] /(p) Hitoichi/"),
        u16(u"熙 [ひろ] /(p) Hiro/"), // the last in the file's order
    };
    return lines;
}

using PlaceDictionary = FolderTest;

QStringList kanaOf(const PlaceNames::Match &m)
{
    QStringList out;
    for (const PlaceNames::Entry &e : m.entries)
        out << e.kana + (e.station ? QStringLiteral(" station") : QString()) +
                   (e.familyName ? QStringLiteral(" family") : QString());
    return out;
}

} // namespace

TEST_F(PlaceDictionary, FindsPlacesAndStationsInSmallAndLargeFiles)
{
    // A small file is checked whole when opened, a large one at sample points;
    // in both, a name is found by the binary search.
    const QString small = write(QStringLiteral("small"), dictionary(names()));
    const QString large = write(QStringLiteral("large"), dictionary(names() + filler()));
    ASSERT_GT(QFileInfo(large).size(), 256 << 10);
    const struct
    {
        const char16_t *name;
        bool prefix;
        QStringList entries;
    } cases[] = {
        // a station is its name + 駅, read without エキ, and comes first; a family name alone is no place
        {u"曳舟", true, {u16(u"ヒキフネ station")}},
        {u"曳舟駅", true, {u16(u"ヒキフネエキ station")}},
        {u"上川", true, {u16(u"カミカワ family"), u16(u"カミガワ")}},
        {u"西町", true, {u16(u"ニシチョー station"), u16(u"ニシチョー"), u16(u"ニシマチ family")}},
        {u"東京", true, {u16(u"トーキョー")}},
        {u"あいう", true, {u16(u"アイウ")}},
        // a name that only starts longer ones, names that are not there, lines that are faulty
        {u"上", true, {}},
        {u"上川原町", false, {}},
        {u"存在", false, {}},
        {u"壊れ", true, {}},
        {u"壊れ物", true, {}},
        {u"𠮷", false, {}}, // no EUC-JP form
    };
    for (const QString &path : {small, large}) {
        PlaceNames places;
        ASSERT_TRUE(places.open(path)) << path.toStdString();
        for (const auto &c : cases) {
            const PlaceNames::Match m = places.find(u16(c.name));
            EXPECT_EQ(m.prefix, c.prefix) << QString::fromUtf16(c.name).toStdString();
            EXPECT_EQ(kanaOf(m), c.entries) << QString::fromUtf16(c.name).toStdString();
        }
        // The first line of the file (its header) is no place; the last is found.
        EXPECT_TRUE(places.find(u16(u"　？？？")).entries.isEmpty());
        EXPECT_EQ(kanaOf(places.find(u16(u"熙"))), QStringList{u16(u"ヒロ")});
    }
}

TEST(PlaceNames, WritesReadingsAsTheyAreSpoken)
{
    const struct
    {
        const char16_t *reading, *spoken;
    } cases[] = {
        {u"とうきょう", u"トーキョー"}, {u"めいほう", u"メーホー"}, {u"ちゅうじょう", u"チュージョー"},
        {u"えいまち", u"エーマチ"},     {u"おおうら", u"オオウラ"}, // the second お is long already
        {u"まえいけ", u"マエイケ"},     {u"みずうち", u"ミズウチ"}, // vowels of two words
        {u"のうち", u"ノウチ"},         {u"かもい", u"カモイ"},     {u"ひきふね", u"ヒキフネ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceNames::spoken(u16(c.reading)), u16(c.spoken)) << QString::fromUtf16(c.reading).toStdString();
}

TEST_F(PlaceDictionary, AFileThatIsNoDictionaryIsRefusedOrFindsNothing)
{
    QRandomGenerator random(20240617);
    QByteArray noise(1 << 20, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    QList<QByteArray> reversed = encodedLines(names() + filler());
    std::reverse(reversed.begin(), reversed.end());
    const QByteArray unsorted = reversed.join('\n') + '\n';
    QByteArray longLines;
    for (int i = 0; i < 300; ++i)
        longLines += QByteArray(5000, char(0xB0 + i / 100)) + '\n';
    QDir(m_dir.path()).mkpath(QStringLiteral("folder"));
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"newlines", QByteArray(100000, '\n'), false},
        {"unsorted, small",
         dictionary({u16(u"上川 [かみかわ] /(p) x/")}) + dictionary({u16(u"曳舟駅 [ひきふねえき] /(st) x/")}), false},
        {"unsorted, large", unsorted, false},
        {"noise", noise, false},
        {"one line of 2 MB", QByteArray(2 << 20, char(0xB1)), false},
        {"lines longer than read", longLines, false},
        // sorted, but nothing of it decodes or parses: opened, and finds nothing
        {"sorted bytes", QByteArray("\xB1\xFF [\xFF] /(p)/\n\xB2\xB2\n\xFF\xFF\xFF\n"), true},
    };
    KanaReader plain;
    ASSERT_TRUE(plain.open(KanaReader::findDictionary()));
    plain.setPlaceNamesFile(QString());
    const QString text = u16(u"次は、曳舟駅前です。");
    for (const auto &c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        PlaceNames places;
        EXPECT_EQ(places.open(path), c.opens) << c.name;
        for (const char16_t *name : {u"曳舟", u"上川", u"\uFFFD"})
            EXPECT_TRUE(places.find(u16(name)).entries.isEmpty()) << c.name;
        // The speech reads as it does without the dictionary.
        KanaReader reader;
        ASSERT_TRUE(reader.open(KanaReader::findDictionary()));
        reader.setPlaceNamesFile(path);
        EXPECT_EQ(reader.toKana(text), plain.toKana(text)) << c.name;
    }
    for (const char *missing : {"nonexistent", "folder"}) {
        PlaceNames places;
        EXPECT_FALSE(places.open(m_dir.filePath(QString::fromLatin1(missing)))) << missing;
    }
}

TEST_F(PlaceDictionary, AFileCutShortWhileOpenFindsWhatIsLeft)
{
    const QString path = write(QStringLiteral("large"), dictionary(names() + filler()));
    PlaceNames places;
    ASSERT_TRUE(places.open(path));
    ASSERT_EQ(kanaOf(places.find(u16(u"曳舟"))), QStringList{u16(u"ヒキフネ station")});
    // A package upgrade replaces the file under the reader: it may be any length meanwhile.
    for (qint64 size : {qint64(200000), qint64(4097), qint64(1), qint64(0)}) {
        ASSERT_TRUE(QFile::resize(path, size));
        for (const char16_t *name : {u"曳舟", u"上川", u"西町", u"一日"})
            places.find(u16(name)); // never a crash or a hang; what it finds is of no matter
    }
    EXPECT_TRUE(places.find(u16(u"曳舟")).entries.isEmpty());
}

TEST_F(PlaceDictionary, NamesComposeWithTheWordsOfTheText)
{
    const QString path = write(QStringLiteral("places"), dictionary(names()));
    KanaReader reader;
    ASSERT_TRUE(reader.open(KanaReader::findDictionary()));
    reader.setPlaceNamesFile(path);
    KanaReader plain;
    ASSERT_TRUE(plain.open(KanaReader::findDictionary()));
    plain.setPlaceNamesFile(QString());
    const struct
    {
        const char16_t *text;
        const char16_t *want;
    } cases[] = {
        // a name found whole: a station's reading first (塩山 is also a しおやま)
        {u"塩山", u"エンザン"},
        {u"次は、最上です。", u"ツギワ、モガミデス。"},
        {u"西町", u"ニシチョー"},
        // a name split at 駅 and 前 finds its part, and the words around it stay theirs
        {u"次は、曳舟駅前です。", u"ツギワ、ヒキフネエキマエデス。"},
        // common words that the name puts together
        {u"中鈴", u"ナカスズ"},
        // a name in parts: each part from the dictionary, the fewest parts
        {u"三重町久田", u"ミエマチヒサダ"},
        // a part keeps the reading its words already have when the dictionary has it too
        {u"浜浦西町", u"ハマウラニシマチ"},
        {u"成田湯川", u"ナリタユガワ"},
        // a common word of an announcement keeps its reading, and so does a number with its counter
        {u"次は、車内です。", u"ツギワ、シャナイデス。"},
        {u"一日乗車券", u"イチニチジョーシャケン"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reader.toKana(u16(c.text)).toStdString(), u16(c.want).toStdString())
            << QString::fromUtf16(c.text).toStdString();
    // The words without the dictionary, to show what it changed.
    EXPECT_NE(plain.toKana(u16(u"塩山")), u16(u"エンザン"));
    EXPECT_NE(plain.toKana(u16(u"三重町久田")), u16(u"ミエマチヒサダ"));

    // The user's list still wins over the dictionary.
    reader.setUserTable(PhraseTable::parse(u16(u"最上\tサイジョー\n"), QStringLiteral("user")));
    EXPECT_EQ(reader.toKana(u16(u"次は、最上です。")).toStdString(), "ツギワ、サイジョーデス。");
}
