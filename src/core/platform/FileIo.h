#pragma once

#include "core/platform/RtError.h"

#include <QByteArray>
#include <QString>

// Plain file access with failures as run-time errors: the operating system's
// error becomes the standard number (53 file not found, 76 path not found,
// 70 permission denied, 75 path/file access error, 57 device I/O error).
namespace fileio {

// The run-time error for an errno met while opening, reading or writing path.
// ENOENT is 53 when the folder exists and 76 when the folder itself is missing.
RtError errorFromErrno(int err, const QString &path);

// Something that hands out bytes in order; fewer than asked only at the end.
class ByteReader
{
public:
    virtual ~ByteReader() = default;
    // Reads up to n bytes into dst; returns how many were read (0 at the end).
    virtual qint64 read(char *dst, qint64 n) = 0;
};

// Bytes held in memory.
class BufferReader final : public ByteReader
{
public:
    explicit BufferReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 read(char *dst, qint64 n) override;
    qint64 remaining() const { return m_bytes.size() - m_pos; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// A regular file opened for reading only. Opening never creates the file and
// refuses anything that is not a regular file (a folder, a pipe, a device)
// with error 75, so that a hostile path cannot block the program.
class InputFile final : public ByteReader
{
public:
    InputFile() = default;
    explicit InputFile(const QString &path) { open(path); }
    ~InputFile() override { close(); }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    void open(const QString &path); // throws RtError
    void close() noexcept;
    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    qint64 size() const; // the file's size when it was opened

    // Reads up to n bytes; fewer only at the end of the file. A failing read throws 57.
    qint64 read(char *dst, qint64 n) override;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_path;
};

// Opens path for reading only and closes it again: the existence test. Throws
// the error of the opening (53 when the file is missing); never creates it.
void testReadable(const QString &path);

// Reads the whole file, refusing files larger than maxBytes with error 7.
QByteArray readAll(const QString &path, qint64 maxBytes);

// Replaces path with bytes so that a crash, a full disk or a failing write
// never leaves a damaged file behind: the bytes go to a temporary file in the
// same folder, which is flushed to the disk and then renamed over path. On
// failure the temporary file is removed, path is untouched and the error is
// thrown. A new file gets the permissions rw-rw-rw- less the umask; an
// existing file keeps its permissions. After the rename, temporary files that
// saves killed before their own rename left beside path (older than a few
// minutes) are removed.
// A symbolic link is written through: it stays a link, and the file it leads
// to is replaced, in that file's folder. What is not a regular file (a folder,
// a pipe, a device, a loop of links) is refused with 75, and a file the user
// may not write, or that no one may write, with 70: a rename would replace
// either without a word.
void writeAtomically(const QString &path, const QByteArray &bytes);

} // namespace fileio
