#pragma once

#include "core/sound/EucJp.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The readings of place and station names in ENAMDICT, the EDRDG's dictionary
// of Japanese proper names (Debian's enamdict package). It holds some 230 000
// places and 8000 stations, many of which the morphological dictionary reads
// as a family name or kanji by kanji (塩山 えんざん, 最上 もがみ, 三島二日町
// みしまふつかまち).
//
// The file (26 MB, EUC-JP, one name a line, "name [reading] /(kinds) gloss/",
// its lines in the order of their bytes) is never loaded: a name is found by a
// binary search over the file itself, some twenty reads of a few hundred
// bytes, so that it costs nothing at start-up and holds no memory but its
// open file. A file whose lines are not in that order is not used, and a file
// of any content can only give wrong readings: every read is bounded.
class PlaceNames
{
public:
    // The installed ENAMDICT file, or "" when there is none.
    static QString findFile();

    // Opens the file and checks that it is sorted; false (and closed) when it
    // cannot be read or is not in order.
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    struct Entry
    {
        QString kana;            // as spoken: katakana, a long vowel with ー (とうきょう トーキョー)
        bool station = false;    // the name of a station (the file's name + 駅, read without its エキ)
        bool familyName = false; // a family name too
    };
    struct Match
    {
        bool prefix = false;  // some name of the file starts with the name asked (itself included)
        QList<Entry> entries; // stations first, then places, each in the file's order
    };
    // The name's readings as a place or as a station.
    Match find(const QString &name) const;

    // A reading of the file as it is spoken: katakana, and ウ after an o or u
    // and イ after an e written ー where they lengthen the vowel (とうきょう
    // トーキョー, めいほう メーホー), as the morphological dictionary writes its
    // pronunciations; a vowel after a vowel is left as it is (おおうら オオウラ).
    static QString spoken(const QString &reading);

private:
    struct Line
    {
        QByteArray bytes; // without its newline
        qint64 next = -1; // where the next line starts; -1 past the end or for a line longer than read
    };
    Line lineAt(qint64 offset) const;
    qint64 nextLineStart(qint64 offset) const;
    qint64 lowerBound(const QByteArray &key) const;
    bool sorted();
    // The entries of the lines whose name is key, from offset on.
    void collect(qint64 offset, const QByteArray &key, bool asStation, QList<Entry> &out, bool *prefix) const;

    mutable QFile m_file;
    mutable EucJp m_euc;
    qint64 m_size = 0;
};
