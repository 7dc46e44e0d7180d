#pragma once

#include "core/sound/KanjiReadings.h"
#include "core/sound/PhraseTable.h"
#include "core/sound/PlaceNames.h"

#include <QString>
#include <QStringList>

#include <vector>

struct mecab_model_t;
struct mecab_t;
struct mecab_lattice_t;

// Turns Japanese text (kanji and kana mixed) into its pronunciation in
// katakana, for a synthesiser that cannot read kanji.
//
// What is read first, and held as single tokens: readings written into the
// text (曳舟《ひきふね》, or ｜京成曳舟《けいせいひきふね》 for a word that does not
// end where its kanji run does), the phrases of the user's table and then of
// the shipped one, numbers with their counters (３丁目 and 三丁目 alike), and
// Latin letters (NTT エヌティーティー, romaji as the word it spells). MeCab with
// the NAIST Japanese dictionary reads the rest in context, taking the
// pronunciation field (the particle は is ワ); as stop names are place names,
// the path through its lattice avoids given names (上 is no ノボル), and the
// words of place names are then read as place names are: a prefix before a
// name (中 ナカ, 小 コ, 上 カミ, 下 シモ), 町 after an unknown name (チョー, but
// マチ after 東, 本, 新 …), the suffixes 橋 バシ, 口 グチ, 下 シタ, and 々 as the
// kanji it repeats. Runs of the words a name is made of are then looked up in
// ENAMDICT's places and stations (PlaceNames) when it is installed: a name
// found whole wins over its words (塩山 エンザン, 三島二日町), and a name the
// dictionary holds in parts is read in the fewest of them (三重町|久田, 旭町|
// 一丁目), a part keeping the reading its words already have when the place
// dictionary has that reading too. A kanji the dictionary has no word for is
// read from KANJIDIC when it is installed; whatever is still unread, and every
// mark the voice would spell out, is dropped, never passed on
// (reading::speakable).
class KanaReader
{
public:
    KanaReader();
    ~KanaReader();
    KanaReader(const KanaReader &) = delete;
    KanaReader &operator=(const KanaReader &) = delete;

    // The installed naist-jdic dictionary folder, or "" when there is none.
    static QString findDictionary();

    // Opens MeCab on the dictionary folder (named explicitly: the system's
    // default may be another dictionary). False when it cannot be opened.
    bool open(const QString &dictionaryDir);
    bool isOpen() const { return m_tagger != nullptr; }

    // The shipped table, and the user's, whose phrases win over it.
    void setTable(PhraseTable table) { m_table = std::move(table); }
    const PhraseTable &table() const { return m_table; }
    void setUserTable(PhraseTable table) { m_userTable = std::move(table); }
    const PhraseTable &userTable() const { return m_userTable; }

    // The KANJIDIC file read on the first kanji the dictionary cannot read
    // (KanjiReadings::findFile() unless named here; "" reads none).
    void setKanjiFile(const QString &path);
    // The ENAMDICT file opened on the first reading (PlaceNames::findFile()
    // unless named here; "" reads none).
    void setPlaceNamesFile(const QString &path);

    struct Reading
    {
        QString kana;       // the pronunciation, as toKana gives it
        QStringList unread; // what of the text was dropped: kanji left unread, marks the voice would spell
    };
    Reading read(const QString &text) const;

    // The katakana pronunciation of text. Without an open dictionary only the
    // tables, the numbers, the Latin letters and the kana are read.
    QString toKana(const QString &text) const { return read(text).kana; }

private:
    struct Word;
    // Releases the tagger, lattice and model, whichever exist.
    void close();
    QString pronounceAlone(const QString &word, QStringList *unread) const;
    QString plainReading(const QString &text) const;
    void readPlaceNames(std::vector<Word> &words) const;
    void readFromPlaceNames(std::vector<Word> &words) const;
    void readRunFromPlaceNames(std::vector<Word> &words, size_t first, size_t last, const PlaceNames &places) const;
    const KanjiReadings *kanjiReadings() const;
    const PlaceNames *placeNames() const;

    PhraseTable m_table;
    PhraseTable m_userTable;
    QString m_kanjiFile;
    bool m_kanjiFileNamed = false;
    mutable KanjiReadings m_kanji;
    mutable bool m_kanjiTried = false;
    QString m_placesFile;
    bool m_placesFileNamed = false;
    mutable PlaceNames m_places;
    mutable bool m_placesTried = false;
    mecab_model_t *m_model = nullptr;
    mecab_t *m_tagger = nullptr;
    mecab_lattice_t *m_lattice = nullptr;
};

namespace reading {
// Hiragana made katakana; everything else as it is.
QString toKatakana(const QString &text);
// True for a kanji (CJK ideographs and the iteration marks 々 and 〆).
bool isKanji(char32_t c);
// The vowel a katakana ends in ('a', 'i', 'u', 'e', 'o'), 0 for ン, ッ, ー and marks.
char vowelOf(QChar c);
// text without its kanji.
QString withoutKanji(const QString &text);
// What of a reading may be spoken: katakana, the long-vowel mark and the
// punctuation that makes the voice pause. espeak-ng spells anything else out
// by its character name ("Chinese letter", "Japanese letter"), so kanji left
// unread are dropped (and named in unread); ヶ and ヵ (the "ga" of place
// names, the "ka" of counters) and the kana repeat marks are read, and so are
// the marks it would read in English (～ カラ, % パーセント); the middle dot
// between two names, and the ASCII dot, are a word break; other marks are
// dropped.
QString speakable(const QString &katakana, QStringList *unread = nullptr);
// The text the voice is given for a pronunciation: ー written as the vowel it
// lengthens (espeak-ng names the mark "Japanese letter" after ノオ or ミイ, as
// in シナノオーマチ), a small kana that follows nothing it can join made full
// size, and nothing but kana and pauses.
QString forVoice(const QString &kana);
// The sound of a reading, for comparing a pronunciation with a published
// reading: katakana alone, ー and the second vowel of オウ, エイ written as the
// vowel they lengthen (トーキョー, トウキョウ and とうきょう are one), ヂ ヅ ヲ as
// ジ ズ オ.
QString soundOf(const QString &reading);
// text with the written-in readings taken out (曳舟《ひきふね》 is 曳舟): what a
// text shows.
QString withoutInlineReadings(const QString &text);
} // namespace reading
