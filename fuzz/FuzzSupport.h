#pragma once

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

// A check of the fuzz targets: a broken promise of a reader is a finding as
// much as a crash, so it aborts and libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// A file in memory with a path, so that the readers open, stat and read it as
// they do a file on disk, without touching the disk for every input.
class MemoryFile
{
public:
    explicit MemoryFile(const char *name) : m_fd(::memfd_create(name, MFD_CLOEXEC))
    {
        if (m_fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        m_path = QStringLiteral("/proc/self/fd/") + QString::number(m_fd);
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    void set(const uint8_t *data, size_t size)
    {
        if (::ftruncate(m_fd, 0) != 0 || (size > 0 && ::pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size))) {
            std::perror("memory file");
            std::abort();
        }
    }
    const QString &path() const { return m_path; }

private:
    int m_fd;
    QString m_path;
};

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// A folder of the target's own for the files it writes, in memory when the
// system has /dev/shm (a save's fsync there costs nothing), removed at exit.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const QByteArray base =
            QDir(QStringLiteral("/dev/shm")).exists() ? QByteArray("/dev/shm") : QDir::tempPath().toLocal8Bit();
        QByteArray pattern = base + "/kestrova-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = QString::fromLocal8Bit(pattern);
    }
    ~ScratchFolder() { QDir(m_path).removeRecursively(); }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + u'/' + name; }

private:
    QString m_path;
};

// Inputs that hold several files (a feed's tables, the steps of a target that
// writes files): each part begins with a line "@@ <name>" and runs to the next
// such line, so that the fuzzer mutates the files themselves rather than an
// archive's checksums.
inline QList<std::pair<QString, QByteArray>> inputParts(const QByteArray &input)
{
    QList<std::pair<QString, QByteArray>> parts;
    qsizetype pos = 0;
    while (pos < input.size()) {
        qsizetype lineEnd = input.indexOf('\n', pos);
        if (lineEnd < 0)
            lineEnd = input.size();
        if (input.mid(pos, 3) == "@@ ") {
            parts.append({QString::fromUtf8(input.mid(pos + 3, lineEnd - pos - 3)).trimmed(), QByteArray()});
        } else if (!parts.isEmpty()) {
            parts.last().second += input.mid(pos, lineEnd + 1 - pos);
        }
        pos = lineEnd + 1;
    }
    return parts;
}

// For the targets that draw or decode pictures: fonts and the image format
// plugins come with a GUI application, here on the offscreen platform. Called
// from LLVMFuzzerInitialize; the application lives as long as the process.
inline void startOffscreenGuiApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}
