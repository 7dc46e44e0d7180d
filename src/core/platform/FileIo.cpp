#include "core/platform/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {
namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool folderExists(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return QFileInfo(folder).isDir();
}

// Writes every byte, retrying after signals; false with errno set on failure.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

RtError errorFromErrno(int err, const QString &path)
{
    switch (err) {
    case ENOENT:
        return RtError(folderExists(path) ? RtError::FileNotFound : RtError::PathNotFound);
    case ENOTDIR:
        return RtError(RtError::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return RtError(RtError::PermissionDenied);
    case EIO:
        return RtError(RtError::DeviceIoError);
    case ENXIO:
    case ENODEV:
        return RtError(RtError::DeviceUnavailable);
    case ENOSPC:
    case EDQUOT:
        return RtError(RtError::DiskFull);
    case EMFILE:
    case ENFILE:
        return RtError(RtError::TooManyFiles);
    case ENOMEM:
        return RtError(RtError::OutOfMemory);
    default:
        return RtError(RtError::PathFileAccessError);
    }
}

qint64 BufferReader::read(char *dst, qint64 n)
{
    const qint64 count = qBound<qint64>(0, n, remaining());
    if (count > 0)
        std::memcpy(dst, m_bytes.constData() + m_pos, static_cast<size_t>(count));
    m_pos += count;
    return count;
}

void InputFile::open(const QString &path)
{
    close();
    if (path.isEmpty())
        throw RtError(RtError::BadFileNameOrNumber);
    // Non-blocking only for the opening itself, so that a pipe cannot hold us.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw errorFromErrno(errno, path);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw errorFromErrno(err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RtError(RtError::PathFileAccessError);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_size = static_cast<qint64>(st.st_size);
    m_path = path;
}

void InputFile::close() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

qint64 InputFile::size() const
{
    return m_size;
}

qint64 InputFile::read(char *dst, qint64 n)
{
    if (m_fd < 0)
        throw RtError(RtError::BadFileNameOrNumber);
    qint64 done = 0;
    while (done < n) {
        const ssize_t got = ::read(m_fd, dst + done, static_cast<size_t>(n - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw errorFromErrno(errno, m_path);
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void testReadable(const QString &path)
{
    InputFile probe(path);
    probe.close();
}

QByteArray readAll(const QString &path, qint64 maxBytes)
{
    InputFile in(path);
    if (in.size() > maxBytes)
        throw RtError(RtError::OutOfMemory);
    QByteArray bytes;
    // The size is a hint only: the file may grow or shrink while it is read.
    bytes.resize(in.size());
    qint64 got = in.read(bytes.data(), bytes.size());
    bytes.resize(got);
    char more[4096];
    while ((got = in.read(more, sizeof more)) > 0) {
        if (bytes.size() + got > maxBytes)
            throw RtError(RtError::OutOfMemory);
        bytes.append(more, got);
    }
    return bytes;
}

namespace {

// Temporary files of earlier saves of the same file that were killed before
// their rename (".name.XXXXXX", as mkostemp fills it in). One older than a few
// minutes belongs to no save still running: a save takes milliseconds.
void removeStaleTemporaries(const QString &folder, const QString &fileName)
{
    constexpr qint64 kStaleSeconds = 5 * 60;
    const QString prefix = QStringLiteral(".") + fileName + QStringLiteral(".");
    const QDir dir(folder);
    const QFileInfoList found =
        dir.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &f : found) {
        const QString tail = f.fileName().mid(prefix.size());
        const bool ours = tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](QChar c) {
                              return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
                          });
        if (ours && f.lastModified().toUTC().secsTo(now) > kStaleSeconds)
            ::unlink(nativePath(f.absoluteFilePath()).constData());
    }
}

// The file a write to path replaces: path itself, or the file its links lead
// to, which need not exist yet. Anything else than a regular file (a folder,
// a pipe, a device, a loop of links) is refused: a rename over it would
// replace what is no file of ours.
QString writeTarget(const QString &path)
{
    constexpr int kMaxLinks = 40; // as the kernel follows them
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st
        {
        };
        if (::lstat(nativePath(current).constData(), &st) != 0) {
            if (errno == ENOENT)
                return current;
            throw errorFromErrno(errno, path);
        }
        if (S_ISREG(st.st_mode))
            return current;
        if (!S_ISLNK(st.st_mode))
            throw RtError(RtError::PathFileAccessError);
        QByteArray link(qMax<qint64>(st.st_size, 255) + 1, '\0');
        const ssize_t n = ::readlink(nativePath(current).constData(), link.data(), size_t(link.size()));
        if (n < 0 || n >= link.size())
            throw RtError(RtError::PathFileAccessError);
        link.truncate(n);
        current = QDir::cleanPath(QDir(QFileInfo(current).absolutePath()).absoluteFilePath(QFile::decodeName(link)));
    }
    throw RtError(RtError::PathFileAccessError);
}

// Whether the user may write the existing file at target: what the system
// says, and never a file that no one may write (the way to lock a file, which
// the system lets its administrator write anyway).
void testWritable(const QString &target, const QString &path)
{
    struct stat st
    {
    };
    if (::stat(nativePath(target).constData(), &st) != 0)
        return; // a new file
    if (::faccessat(AT_FDCWD, nativePath(target).constData(), W_OK, AT_EACCESS) != 0)
        throw errorFromErrno(errno, path);
    if ((st.st_mode & 0222) == 0)
        throw RtError(RtError::PermissionDenied);
}

} // namespace

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        throw RtError(RtError::BadFileNameOrNumber);
    const QString targetPath = writeTarget(path);
    const QFileInfo target(targetPath);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw RtError(RtError::PathNotFound);
    testWritable(targetPath, path);

    QByteArray tempName = nativePath(QDir(folder).filePath(QStringLiteral(".") + target.fileName()));
    tempName += ".XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        throw errorFromErrno(errno, path);

    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tempName.constData());
        throw errorFromErrno(err, path);
    };

    struct stat old
    {
    };
    const mode_t mode =
        ::stat(nativePath(targetPath).constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd, mode) != 0)
        fail(errno);
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        fail(errno);
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        throw errorFromErrno(err, path);
    }
    if (::rename(tempName.constData(), nativePath(targetPath).constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        throw errorFromErrno(err, path);
    }
    // Make the rename itself durable; a folder that cannot be synced is no reason to fail.
    const int dirFd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    removeStaleTemporaries(folder, target.fileName());
}

} // namespace fileio
