#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

// What the commands of kestrova-route share: messages, exit codes, reading
// the inputs and writing the outputs.
namespace routetool {

constexpr int kOk = 0;
constexpr int kFault = 1;
constexpr int kUsage = 2;
constexpr qint64 kMaxCsvBytes = 64 * 1024 * 1024;

void print(std::FILE *to, const QString &text);
// Prints "kestrova-route: message" to stderr; returns kFault.
int fail(const QString &message);

// Reads an input file whole; false (with the message printed) when it cannot.
bool readInput(const QString &path, QByteArray &bytes);

struct Output
{
    QString path;
    QByteArray bytes;
};

// Writes each output atomically, in the folder of the file it replaces: an
// output that is a symbolic link is written through, so the file it leads to
// gets the bytes and the link stays. Before anything is written, every output
// that exists as anything but a regular file or a link to one (a folder, a
// device, a named pipe, a socket) is refused: nothing is written then. False
// with the message printed on any fault.
bool writeOutputs(const QList<Output> &outputs);

// The announcement file of a route whose stops have these names and
// readings; places says where each name stands, for the message when a name
// without a reading cannot stand in the file. False with the message printed.
bool announcementFile(const QStringList &names, const QStringList &readings, const QStringList &places,
                      QByteArray &bytes);

} // namespace routetool
