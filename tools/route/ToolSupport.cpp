/*
 * Gives the commands their input, output and messages. File faults arrive as RtError and become
 * one message on stderr and a false result, so callers return kFault without printing again.
 * Outputs go through replacedFile(), which follows symbolic links by hand so that the file behind
 * a link is replaced and not the link, and then through an atomic write. Announcements are checked
 * one by one before they are encoded.
 */
#include "ToolSupport.h"

#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"
#include "core/routeimport/RouteBuilder.h"
#include "core/sound/TapeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace routetool {
namespace {

// The file that writing path replaces: path itself, or the end of the chain
// of symbolic links that starts there (which need not exist yet). Empty, with
// why set, when it exists and is not a regular file.
QString replacedFile(const QString &path, QString &why)
{
    constexpr int kMaxLinks = 40; // as the kernel follows them
    QString current = path;
    // A chain of 40 links still passes: the 41st round looks at the file they lead to.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st
        {
        };
        // lstat() describes the link itself, where stat() would already have followed it.
        if (::lstat(native.constData(), &st) != 0) {
            // Nothing there yet is no fault: the path is accepted as a file to create, also at the
            // end of a dangling link.
            if (errno == ENOENT)
                return current;
            why = QString::fromLocal8Bit(std::strerror(errno));
            return QString();
        }
        if (S_ISREG(st.st_mode))
            return current;
        if (!S_ISLNK(st.st_mode)) {
            const QString kind = S_ISDIR(st.st_mode)                          ? QStringLiteral("a folder")
                                 : S_ISFIFO(st.st_mode)                       ? QStringLiteral("a named pipe")
                                 : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("a device")
                                 : S_ISSOCK(st.st_mode)                       ? QStringLiteral("a socket")
                                                                              : QStringLiteral("no regular file");
            why =
                current == path
                    ? QStringLiteral("it is %1, not a regular file: not replaced").arg(kind)
                    : QStringLiteral("it is a link to %1 (%2), not to a regular file: not replaced").arg(current, kind);
            return QString();
        }
        // One byte more than the reported length, so that a result filling the buffer shows a
        // target that may be cut off, and is refused. Some file systems, such as /proc, report 0,
        // hence 4096.
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size()) {
            why = QStringLiteral("its link cannot be read");
            return QString();
        }
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        // A relative target counts from the folder of the link, not from the working directory:
        // /a/x pointing to ../b/y leads to /a/../b/y.
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).dir().filePath(next);
    }
    why = QStringLiteral("too many levels of symbolic links");
    return QString();
}

} // namespace

void print(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

// Returns kFault so that a command can report and leave in one statement.
int fail(const QString &message)
{
    print(stderr, QStringLiteral("kestrova-route: ") + message + u'\n');
    return kFault;
}

bool readInput(const QString &path, QByteArray &bytes)
{
    try {
        bytes = fileio::readAll(path, kMaxCsvBytes);
        return true;
    } catch (const RtError &e) {
        fail(QStringLiteral("%1: cannot read the file: %2 (error %3)").arg(path, e.description()).arg(e.number()));
        return false;
    }
}

bool writeOutputs(const QList<Output> &outputs)
{
    QStringList targets;
    // All paths are resolved before anything is written, so a pipe or a folder as the last output
    // leaves the first one unchanged.
    for (const Output &o : outputs) {
        QString why;
        const QString target = replacedFile(o.path, why);
        if (target.isEmpty()) {
            fail(QStringLiteral("%1: cannot write the file: %2").arg(o.path, why));
            return false;
        }
        targets << target;
    }
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        try {
            fileio::writeAtomically(targets[i], outputs[i].bytes);
        } catch (const RtError &e) {
            // The message names the path as given, not the resolved target.
            fail(QStringLiteral("%1: cannot write the file: %2 (error %3)")
                     .arg(outputs[i].path, e.description())
                     .arg(e.number()));
            return false;
        }
    }
    return true;
}

bool announcementFile(const QStringList &names, const QStringList &readings, const QStringList &places,
                      QByteArray &bytes)
{
    const QList<TapeEntry> entries = routebuilder::announcements(names, readings);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Readings were checked where they were read: a fault here is the name's.
        const QString fault = routebuilder::announcementFault(entries[i].text);
        // Entry 0 belongs to the second stop, the first having no announcement, so entry i takes
        // place i + 1.
        if (!fault.isEmpty()) {
            fail(QStringLiteral("%1: %2 (give the stop a reading)").arg(places.value(i + 1), fault));
            return false;
        }
    }
    bytes = encodeTapeFile(entries);
    return true;
}

} // namespace routetool
