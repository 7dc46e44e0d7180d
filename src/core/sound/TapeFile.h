#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One announcement of a route's announcement file: the text spoken word for
// word, whether stepping onto it steps the fares too (StepFlag 1), and which
// pre-announcement sound goes before it (SoundFlag 1 to 3).
struct TapeEntry
{
    QString text;
    qint16 stepFlag = 0;
    qint16 soundFlag = 0;
};

// What reading an announcement file (TapeFile) gave.
//
// The file is Shift-JIS text; the number of announcements is its number of
// lines. Records of three comma-separated fields follow one another: the
// text (in double quotes when it holds a comma; unquoted it ends at the first
// comma, leading spaces skipped), then the two flags as signed 16-bit
// numbers. A record runs on into the next line when its line ends early, and
// a line with more fields holds more records, as the reading of such files
// always went; blank lines between records are passed over.
struct TapeRead
{
    enum class Result {
        Loaded,    // every record read
        NotOpened, // no such file, or not readable as a whole: nothing was read
        Failed,    // the lines were counted, then a record failed
    };
    Result result = Result::NotOpened;
    qint32 lineCount = 0;
    QList<TapeEntry> entries; // lineCount entries, the first is entry 1; those not read are empty
    qint32 failedRecord = 0;  // Failed: the number of the record that failed
    int error = 0;            // the run-time error number of the failure
    QString message;          // "<file>:<line>: <what is wrong>"
};

// Counts the lines of bytes and reads its records; name goes into messages.
TapeRead parseTapeFile(const QByteArray &bytes, const QString &name);

// The bytes of an announcement file holding entries, as the program's own
// files are written: Shift-JIS, each text in double quotes, lines ended by
// CR LF. A text must hold no double quote and no line break, which the file
// has no way to write.
QByteArray encodeTapeFile(const QList<TapeEntry> &entries);

// Reads the file at path. A file larger than 1 MiB is not read (NotOpened).
TapeRead readTapeFile(const QString &path);

// The announcement file of route in folder: folder + route + "tp.csv" when
// that file exists, else a file of the folder whose name is the same but for
// letter case ("12Tp.csv"); else folder + route + "tp.csv", which does not
// exist. A folder ending in "\" is taken as ending in "/".
QString findTapeFile(const QString &folder, const QString &route);
