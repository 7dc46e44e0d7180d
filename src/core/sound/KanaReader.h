#pragma once

#include "core/sound/PhraseTable.h"

#include <QString>

struct mecab_model_t;
struct mecab_t;
struct mecab_lattice_t;

// Turns Japanese text (kanji and kana mixed) into its pronunciation in
// katakana, for a synthesiser that cannot read kanji. The announcement
// phrases of the table and the numbers are read first and held as single
// tokens; MeCab with the NAIST Japanese dictionary reads the rest in their
// context, taking the pronunciation field (the particle は is ワ). Words the
// dictionary does not know are read kanji by kanji; whatever kanji is left
// unread, and every mark the voice would spell out, is dropped, never passed on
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

    void setTable(PhraseTable table) { m_table = std::move(table); }
    const PhraseTable &table() const { return m_table; }

    // The katakana pronunciation of text. Without an open dictionary only the
    // table, the numbers and the kana are read.
    QString toKana(const QString &text) const;

private:
    // Releases the tagger, lattice and model, whichever exist.
    void close();
    QString pronounceAlone(const QString &word) const;

    PhraseTable m_table;
    mecab_model_t *m_model = nullptr;
    mecab_t *m_tagger = nullptr;
    mecab_lattice_t *m_lattice = nullptr;
};

namespace reading {
// Hiragana made katakana; everything else as it is.
QString toKatakana(const QString &text);
// True for a kanji (CJK ideographs and the iteration marks 々 and 〆).
bool isKanji(char32_t c);
// text without its kanji.
QString withoutKanji(const QString &text);
// What of a reading may go to the voice: katakana, the long-vowel mark, the
// punctuation that makes it pause and Latin text. espeak-ng spells anything
// else out by its character name ("Chinese letter", "Japanese letter"), so
// kanji left unread are dropped; ヶ and ヵ (the "ga" of place names, the "ka"
// of counters) and the kana repeat marks are read, and so are the marks it
// would read in English (～ カラ, % パーセント); the middle dot between two
// names, and the ASCII dot, are a word break; other marks are dropped.
QString speakable(const QString &katakana);
} // namespace reading
