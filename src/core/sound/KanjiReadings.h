#pragma once

#include <QHash>
#include <QString>

// Readings of single kanji from KANJIDIC (Debian's kanjidic package), for the
// kanji the morphological dictionary has no word for: without it such a kanji
// would be dropped from what is spoken (曳舟 was read フネ).
//
// A kanji is read by its first Japanese (kun) reading, a verb in the form it
// takes inside a compound noun (ひ.く gives ヒキ, as in 曳舟 ヒキフネ); else by
// its first name reading; else by its first Chinese (on) reading.
class KanjiReadings
{
public:
    // The installed KANJIDIC file, or "" when there is none.
    static QString findFile();

    // Reads the file (EUC-JP, one kanji a line); false when it cannot be read
    // or holds no kanji. Faulty lines are passed over.
    bool load(const QString &path);
    bool isLoaded() const { return !m_readings.isEmpty(); }

    // The reading in katakana, or "" for a kanji the file does not hold.
    QString reading(char32_t kanji) const;

    // One line of the file read as above; "" when it gives no reading.
    static QString readingOfLine(const QString &line);

private:
    QHash<char32_t, QString> m_readings;
};
