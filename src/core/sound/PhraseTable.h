#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The announcement phrases whose reading the dictionary gets wrong (お降り is
// not フリ, the 方 of お降りの方 is a person, カタ), each with its reading in
// katakana. The table is a shipped text file (UTF-8, one "phrase<TAB>reading"
// per line, "#" starts a comment line) and is applied before the dictionary:
// where a phrase occurs, its reading is used as it stands. A phrase of Latin
// letters is a whole word, matched whatever its letter case.
class PhraseTable
{
public:
    struct Entry
    {
        QString phrase;
        QString reading;
    };

    // Reads the table from text; every faulty line is skipped and named in
    // errors as "<name>:<line>: <what is wrong>".
    static PhraseTable parse(const QString &text, const QString &name, QStringList *errors = nullptr);
    // Reads the table file at path (errors as above; a missing file is one error).
    static PhraseTable load(const QString &path, QStringList *errors = nullptr);
    // The shipped table (speech/readings.tsv among the shipped files); empty when it is missing.
    static PhraseTable shipped(QStringList *errors = nullptr);
    static QString shippedPath();
    // The user's own table, readings.tsv in the user's configuration folder
    // (~/.config/kestrova): its phrases win over the shipped ones. Empty when
    // the user has none, which is no error.
    static PhraseTable user(QStringList *errors = nullptr);
    static QString userPath();

    // The longest phrase that starts at pos of text: its length (0 when none)
    // and its reading.
    qsizetype matchAt(const QString &text, qsizetype pos, QString *reading) const;

    qsizetype size() const { return m_count; }
    QList<Entry> entries() const;

private:
    QHash<QChar, QList<Entry>> m_byFirst; // longest phrase first
    qsizetype m_count = 0;
};
