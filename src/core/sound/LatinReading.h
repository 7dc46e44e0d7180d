#pragma once

#include <QString>

// Latin letters in Japanese text, read as an announcer reads them: an
// abbreviation letter by letter in the Japanese names of the letters (NTT is
// エヌティーティー, never English letter names, which the Japanese voice cannot
// say), a word written in romaji as the Japanese word it spells (Shinjuku is
// シンジュク). Words that are neither (English words on signs) come from the
// table of readings.
namespace reading {

// The length of the run of ASCII letters that starts at pos (0 when none).
qsizetype latinWordAt(const QString &text, qsizetype pos);

// The Japanese names of the letters of word, one after the other.
QString letterNames(QStringView word);

// word read as Hepburn romaji (long vowels written oo, ou, ei or with a
// doubled vowel), or "" when it is not romaji.
QString romajiToKana(QStringView word);

// How a run of letters is read without a table entry: romaji for a word of
// four letters or more that spells Japanese and is not all capitals of an
// abbreviation's length, else letter by letter.
QString readLatinWord(QStringView word);

} // namespace reading
