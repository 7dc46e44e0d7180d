#pragma once

#include "core/routeimport/CsvText.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// A GTFS feed (GTFS-JP, 標準的なバス情報フォーマット): a folder or a zip archive of
// CSV tables named stops.txt, trips.txt and so on, UTF-8, the first line of
// each naming its columns.
namespace gtfs {

// No table of a feed is read beyond this size, packed or not: a zip entry
// that claims or unpacks to more is refused before it fills the memory.
constexpr qint64 kMaxTableBytes = 512LL * 1024 * 1024;
// A zip archive of more entries than this is no feed.
constexpr qint64 kMaxZipEntries = 65535;

// Where the tables come from.
class FeedSource
{
public:
    virtual ~FeedSource() = default;
    // The bytes of the table name ("stops.txt"), or nothing when the feed has
    // no such table. Throws InputError when it cannot be read or is larger
    // than kMaxTableBytes.
    virtual std::optional<QByteArray> read(const QString &name) = 0;
    // How a table of this feed is named in messages: "feed.zip/stops.txt".
    virtual QString displayName(const QString &name) const = 0;
};

// Opens a feed folder or a zip archive; throws InputError when path is
// neither or the archive cannot be opened.
std::unique_ptr<FeedSource> openFeed(const QString &path);

// A zip archive held in memory (for the fuzz targets); label names it in messages.
std::unique_ptr<FeedSource> openZipBytes(const QByteArray &bytes, const QString &label);

// Tables held in memory, by name (for tests and the fuzz targets).
class MemoryFeed final : public FeedSource
{
public:
    explicit MemoryFeed(QString label) : m_label(std::move(label)) {}
    void set(const QString &name, QByteArray bytes) { m_tables.insert(name, std::move(bytes)); }
    std::optional<QByteArray> read(const QString &name) override;
    QString displayName(const QString &name) const override { return m_label + u'/' + name; }

private:
    QString m_label;
    QHash<QString, QByteArray> m_tables;
};

// Reads one table record by record, its fields found by column name.
class Table
{
public:
    // Reads the header line; throws InputError when there is none or a
    // column is named twice. maxRecords bounds what a hostile table can make
    // its reader keep.
    Table(QByteArray bytes, QString file, qint64 maxRecords);

    const QString &file() const { return m_file; }
    // The index of a column, or -1 when the table has none of that name.
    int column(QByteArrayView name) const;
    // The index of a column that must be there; throws InputError naming it.
    int require(QByteArrayView name) const;

    // The next record; false at the end.
    bool next();
    int line() const { return m_reader.line(); }
    // A field of the current record, without surrounding spaces; empty when
    // the column is missing from the table or from this record.
    QByteArrayView field(int column) const;
    // The field as text; throws InputError when it is not valid UTF-8.
    QString text(int column) const;
    // An error at a field of the current record.
    InputError error(int column, const QString &message) const;

private:
    QByteArray m_bytes;
    QString m_file;
    csvtext::RecordReader m_reader;
    QHash<QByteArray, int> m_columns;
    QList<QByteArray> m_names;
    qint64 m_maxRecords;
    qint64 m_records = 0;
};

} // namespace gtfs
