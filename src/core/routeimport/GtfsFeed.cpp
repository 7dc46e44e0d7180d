/*
 * Delivers the tables of a feed as whole byte arrays from a folder, a zip archive or memory, and
 * reads such bytes record by record through Table. A source's read returns nothing for an absent
 * table but throws for one it cannot deliver, so a caller can tell a table left out from a broken
 * one. The bytes then go to a Table, whose constructor consumes the header line. Column indexes
 * from column or require stay good for the whole table and are used with field, text and error
 * after a successful next.
 */
#include "core/routeimport/GtfsFeed.h"

#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"

#include <QDir>
#include <QFileInfo>

#include <zip.h>

namespace gtfs {
namespace {

QString tooLarge(qint64 size)
{
    return QStringLiteral("the table is larger than %1 MiB (%2 bytes)").arg(kMaxTableBytes / (1024 * 1024)).arg(size);
}

class FolderFeed final : public FeedSource
{
public:
    explicit FolderFeed(QString folder) : m_folder(std::move(folder)) {}

    std::optional<QByteArray> read(const QString &name) override
    {
        const QString path = QDir(m_folder).filePath(name);
        try {
            return fileio::readAll(path, kMaxTableBytes);
        } catch (const RtError &e) {
            if (e.number() == RtError::FileNotFound)
                return std::nullopt;
            // OutOfMemory is taken to mean that the file exceeds the limit passed to readAll, so
            // the message gives its size on disk.
            if (e.number() == RtError::OutOfMemory)
                throw InputError(path, 0, QString(), tooLarge(QFileInfo(path).size()));
            throw InputError(
                path, 0, QString(),
                QStringLiteral("cannot read the file: %1 (error %2)").arg(e.description()).arg(e.number()));
        }
    }

    QString displayName(const QString &name) const override { return QDir(m_folder).filePath(name); }

private:
    QString m_folder;
};

// An archive opened through libzip, from a file or from bytes in memory.
class ZipFeed final : public FeedSource
{
public:
    // Takes over the archive, which the destructor closes. keep stays empty for an archive opened
    // from a path.
    ZipFeed(zip_t *archive, QString label, QByteArray keep = QByteArray())
        : m_zip(archive), m_label(std::move(label)), m_keep(std::move(keep))
    {
    }
    // zip_discard closes the archive without writing anything back. It runs before the members are
    // destroyed, so the bytes in m_keep are still there while libzip lets go of them.
    ~ZipFeed() override { zip_discard(m_zip); }
    ZipFeed(const ZipFeed &) = delete;
    ZipFeed &operator=(const ZipFeed &) = delete;

    std::optional<QByteArray> read(const QString &name) override
    {
        // Feeds are often packed with their folder: a table is found at any depth.
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NODIR);
        if (index < 0)
            return std::nullopt;
        // Remembers the path of the entry before displayName is called, so that messages can say
        // feed.zip/folder/stops.txt where the table lies in a folder.
        if (const char *entry = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS))
            m_entries.insert(name, QString::fromUtf8(entry));
        const QString shown = displayName(name);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0)
            throw InputError(shown, 0, QString(), archiveError());
        // Refuses an entry by its stated size before any unpacking; where no size is stated, the
        // loop below enforces the limit.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxTableBytes))
            throw InputError(shown, 0, QString(), tooLarge(qint64(st.size)));
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            throw InputError(shown, 0, QString(), archiveError());
        // At most 64 MiB is reserved in advance, so an entry that claims nearly 512 MiB but
        // unpacks to little does not cost that much memory.
        QByteArray bytes;
        // The stated size is a hint only: what counts is what unpacks.
        bytes.reserve(qsizetype(std::min<zip_uint64_t>(st.size, 64 * 1024 * 1024)));
        char chunk[64 * 1024];
        while (true) {
            const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
            if (got < 0) {
                // The message belongs to the file handle, so it is copied before the handle is
                // closed.
                const QString why = QString::fromUtf8(zip_file_strerror(file));
                zip_fclose(file);
                throw InputError(shown, 0, QString(), QStringLiteral("cannot unpack the table: ") + why);
            }
            if (got == 0)
                break;
            // Checked before the append, so bytes never grows past the limit, whatever size the
            // entry stated.
            if (bytes.size() + got > kMaxTableBytes) {
                zip_fclose(file);
                throw InputError(shown, 0, QString(), tooLarge(bytes.size() + got));
            }
            bytes.append(chunk, qsizetype(got));
        }
        zip_fclose(file);
        return bytes;
    }

    QString displayName(const QString &name) const override { return m_label + u'/' + m_entries.value(name, name); }

private:
    QString archiveError() const { return QString::fromUtf8(zip_strerror(m_zip)); }

    zip_t *m_zip;
    QString m_label;
    QByteArray m_keep; // the bytes of an archive opened from memory
    // Table name to the path of its entry, filled by read; until then displayName falls back to
    // the plain name.
    QHash<QString, QString> m_entries;
};

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

std::unique_ptr<FeedSource> checkedZip(zip_t *archive, const QString &label, QByteArray keep = QByteArray())
{
    // The feed owns the archive from here on, so the throw below closes it as well.
    auto feed = std::make_unique<ZipFeed>(archive, label, std::move(keep));
    if (zip_get_num_entries(archive, 0) > kMaxZipEntries)
        throw InputError(label, 0, QString(),
                         QStringLiteral("the archive holds more than %1 entries: it is no feed").arg(kMaxZipEntries));
    return feed;
}

} // namespace

std::unique_ptr<FeedSource> openFeed(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return std::make_unique<FolderFeed>(path);
    if (!info.exists())
        throw InputError(path, 0, QString(), QStringLiteral("no such folder or file"));
    if (!info.isFile())
        throw InputError(path, 0, QString(), QStringLiteral("neither a folder nor a zip archive"));
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        throw InputError(path, 0, QString(), QStringLiteral("cannot open the zip archive: ") + zipErrorText(code));
    return checkedZip(archive, path);
}

std::unique_ptr<FeedSource> openZipBytes(const QByteArray &bytes, const QString &label)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 keeps libzip from freeing the buffer, which it reads in place without a copy. The
    // buffer must therefore outlive the archive: the QByteArray handed to checkedZip shares it and
    // keeps it alive in m_keep.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        // An archive takes over its source only when zip_open_from_source succeeds, so after a
        // failure the source still has to be freed here. It is null when creating it was what
        // failed.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        throw InputError(label, 0, QString(), QStringLiteral("cannot open the zip archive: ") + why);
    }
    zip_error_fini(&error);
    return checkedZip(archive, label, bytes);
}

std::optional<QByteArray> MemoryFeed::read(const QString &name)
{
    const auto it = m_tables.constFind(name);
    if (it == m_tables.constEnd())
        return std::nullopt;
    if (it->size() > kMaxTableBytes)
        throw InputError(displayName(name), 0, QString(), tooLarge(it->size()));
    return *it;
}

// The reader views m_bytes and not the parameter, so m_bytes must stay declared, and thus
// initialised, before m_reader. The header is consumed here, which makes the first call of next
// yield the first data record.
Table::Table(QByteArray bytes, QString file, qint64 maxRecords)
    : m_bytes(std::move(bytes)), m_file(std::move(file)), m_reader(m_bytes, m_file), m_maxRecords(maxRecords)
{
    if (!m_reader.next())
        throw InputError(m_file, 0, QString(),
                         QStringLiteral("the table is empty: its first line must name the columns"));
    for (const csvtext::Field &f : m_reader.fields()) {
        const QByteArray name = f.text.trimmed().toByteArray();
        if (!name.isEmpty() && m_columns.contains(name))
            throw InputError(m_file, m_reader.line(), QString::fromUtf8(name),
                             QStringLiteral("the column is named twice"));
        // A blank header cell still takes a place, which keeps the indexes equal to field
        // positions: stop_id,,stop_name puts stop_name at 2. Blank cells may repeat, names may
        // not.
        m_columns.insert(name, int(m_names.size()));
        m_names.append(name);
    }
}

int Table::column(QByteArrayView name) const
{
    // Names match byte for byte, letter case included.
    return m_columns.value(name.toByteArray(), -1);
}

int Table::require(QByteArrayView name) const
{
    const int c = column(name);
    if (c < 0)
        throw InputError(m_file, 1, QString(),
                         QStringLiteral("the table has no column %1").arg(QString::fromUtf8(name)));
    return c;
}

bool Table::next()
{
    if (!m_reader.next())
        return false;
    // The header is not counted. With a maxRecords of 2 the third data record throws.
    if (++m_records > m_maxRecords)
        throw InputError(
            m_file, m_reader.line(), QString(),
            QStringLiteral("more than %1 records: no feed of one bus operator is that large").arg(m_maxRecords));
    return true;
}

// Accepts -1, so the result of column can be passed on unchecked for an optional column. The view
// may point into storage the reader keeps for the current record only, so it must not be used
// after the next call of next.
QByteArrayView Table::field(int column) const
{
    if (column < 0 || column >= int(m_reader.fields().size()))
        return QByteArrayView();
    return m_reader.fields()[size_t(column)].text.trimmed();
}

QString Table::text(int column) const
{
    const QByteArrayView f = field(column);
    // fromUtf8 would quietly put replacement characters in place of bad bytes, so validity is
    // checked first.
    if (!csvtext::isUtf8(f))
        throw error(column, QStringLiteral("invalid UTF-8"));
    return QString::fromUtf8(f);
}

InputError Table::error(int column, const QString &message) const
{
    // A field can begin below the first line of its record when a quoted field before it holds
    // line breaks, so its own line is preferred. A column the record does not reach falls back to
    // the record's line.
    const int line = column >= 0 && column < int(m_reader.fields().size()) ? m_reader.fields()[size_t(column)].line
                                                                           : m_reader.line();
    // The name comes from the header, so a field beyond the last header column is reported with
    // its line but no name.
    const QString field = column >= 0 && column < int(m_names.size()) ? QString::fromUtf8(m_names[column]) : QString();
    return InputError(m_file, line, field, message);
}

} // namespace gtfs
