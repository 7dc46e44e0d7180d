#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list of names with their published readings, against which the speech's
// readings are measured (tests/data/speech/stop-readings.tsv): one name a
// line, "name<TAB>readings<TAB>kind<TAB>part", the readings in hiragana with
// "/" between them, "#" starting a comment line.
namespace readinglist {

struct Name
{
    QString name;
    QStringList readings; // as published
    QString kind;         // "station" or "place"
    bool heldOut = false; // the part kept out of the work on the reading rules
};

// The names of the file at path; faulty lines are skipped and named in errors.
QList<Name> load(const QString &path, QStringList *errors = nullptr);

// True when the pronunciation sounds as one of the published readings.
bool readsAs(const QString &pronunciation, const QStringList &readings);

} // namespace readinglist
