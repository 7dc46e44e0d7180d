#include "core/settings/ExtraSettingsFile.h"

#include "core/platform/Color.h"
#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <optional>

namespace extrasettings {
namespace {

const QString kZoom = QStringLiteral("board/zoom");
const QString kFullScreen = QStringLiteral("board/fullScreen");
const QString kScreen = QStringLiteral("board/screen");
const QString kFullScreenColor = QStringLiteral("board/fullScreenColor");
const QString kFares = QStringLiteral("alternation/fares");
const QString kPeriod = QStringLiteral("alternation/periodSeconds");
const QString kChildRounding = QStringLiteral("alternation/childRounding");
const QString kIcFirstColumn = QStringLiteral("alternation/icFirstColumn");

// A monitor's name is short; a longer text is no name the window system gave.
// Nor does one hold an "@", which the file's check would take for the start
// of an object once QSettings had written it quoted.
constexpr qsizetype kMaxScreenName = 256;

bool isScreenName(const QString &name)
{
    return name.size() <= kMaxScreenName && !name.contains(u'@');
}

struct Choice
{
    const char *text;
    int value;
};
constexpr Choice kFareChoices[] = {{"off", static_cast<int>(FareAlternation::Off)},
                                   {"child", static_cast<int>(FareAlternation::Child)},
                                   {"ic", static_cast<int>(FareAlternation::Ic)}};
constexpr Choice kRoundingChoices[] = {{"10", static_cast<int>(ChildFareRounding::UpToTenYen)},
                                       {"1", static_cast<int>(ChildFareRounding::UpToOneYen)}};
constexpr Choice kBoolChoices[] = {{"true", 1}, {"false", 0}};

QString choiceText(const Choice *choices, size_t count, int value)
{
    for (size_t i = 0; i < count; ++i)
        if (choices[i].value == value)
            return QLatin1String(choices[i].text);
    return QLatin1String(choices[0].text);
}

// The file's values one by one: each that is there and usable replaces its
// default, each that is there and is not is noted as a fault.
class ValueReader
{
public:
    ValueReader(const QSettings &file, QStringList &faults) : m_file(file), m_faults(faults) {}

    void integer(const QString &key, int low, int high, int &out)
    {
        const auto text = raw(key);
        if (!text)
            return;
        bool ok = false;
        const int v = text->trimmed().toInt(&ok);
        if (ok && v >= low && v <= high)
            out = v;
        else
            fault(key, *text, QStringLiteral("%1 から %2 までの整数ではありません").arg(low).arg(high));
    }

    template <class Enum, size_t N> void choice(const QString &key, const Choice (&choices)[N], Enum &out)
    {
        const auto text = raw(key);
        if (!text)
            return;
        QStringList names;
        for (const Choice &c : choices) {
            names << QLatin1String(c.text);
            if (text->trimmed().compare(QLatin1String(c.text), Qt::CaseInsensitive) == 0) {
                out = static_cast<Enum>(c.value);
                return;
            }
        }
        fault(key, *text, names.join(QStringLiteral("、")) + QStringLiteral(" のどれでもありません"));
    }

    void flag(const QString &key, bool &out)
    {
        int v = out ? 1 : 0;
        choice(key, kBoolChoices, v);
        out = v != 0;
    }

    void color(const QString &key, qint32 &out)
    {
        const auto text = raw(key);
        if (!text)
            return;
        static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$"));
        const QRegularExpressionMatch m = hex.match(text->trimmed());
        if (!m.hasMatch()) {
            fault(key, *text, QStringLiteral("#RRGGBB の形の色ではありません"));
            return;
        }
        out = colors::rgb(m.captured(1).toInt(nullptr, 16), m.captured(2).toInt(nullptr, 16),
                          m.captured(3).toInt(nullptr, 16));
    }

    void name(const QString &key, QString &out)
    {
        const auto text = raw(key);
        if (!text)
            return;
        if (text->size() > kMaxScreenName)
            fault(key, text->left(20) + QStringLiteral("…"), QStringLiteral("モニターの名前としては長すぎます"));
        else if (text->contains(u'@'))
            fault(key, *text, QStringLiteral("モニターの名前ではありません"));
        else
            out = *text;
    }

private:
    // The value's text, or nothing when the key is not in the file. A value
    // that QSettings read as a list (it holds commas) is its items again.
    std::optional<QString> raw(const QString &key) const
    {
        if (!m_file.contains(key))
            return std::nullopt;
        const QVariant v = m_file.value(key);
        if (v.typeId() == QMetaType::QStringList)
            return v.toStringList().join(QStringLiteral(", "));
        return v.toString();
    }

    void fault(const QString &key, const QString &text, const QString &why)
    {
        m_faults << QStringLiteral("%1=%2：%3").arg(key.section(u'/', 1), text, why);
    }

    const QSettings &m_file;
    QStringList &m_faults;
};

// Whether a line holds an escape that can make any character (an octal or a
// hexadecimal one) or that joins the next line to it: QSettings reads
// "\100ByteArray(" as "@ByteArray(".
bool hasOpenEscape(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'\\')
            continue;
        if (i + 1 == line.size())
            return true;
        const QChar next = line[++i];
        if (next == u'x' || next == u'X' || (next >= u'0' && next <= u'7'))
            return true;
    }
    return false;
}

// Whether a quote of the line is left open: QSettings reads a quoted text on
// over the lines that follow, escapes and all, up to its closing quote. It
// reads a backslash as escaping the next character, in the key as in the
// value.
bool hasOpenQuote(QStringView line)
{
    bool open = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            open = !open;
        else if (line[i] == u'\\')
            ++i;
    }
    return open;
}

// Whether QSettings could read the value in one of its object forms. Such a
// value is read back through QDataStream, which takes the sizes it meets for
// granted (a file of 348 bytes asked for 61 GB); none of our values has one.
// An "@" is taken as it stands only where no escape or quote could join the
// text around it into a form.
bool mayHoldObjectForm(QStringView value)
{
    if (!value.contains(u'@'))
        return false;
    if (value.contains(u'\\') || value.contains(u'"'))
        return true;
    for (const char16_t *form : {u"@Variant(", u"@DateTime(", u"@ByteArray(", u"@Rect(", u"@Size(", u"@Point("})
        if (value.contains(QStringView(form)))
            return true;
    return false;
}

// Whether the bytes can be an INI file: UTF-8 text without control
// characters whose every line is empty, a ";" comment, a [section] or a
// key=value (QSettings reports such faults itself only until the process has
// written a settings file once), and none of whose values QSettings could read
// as an object.
bool isIniText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    // Lines end at CR or LF, as QSettings reads them; a line that starts with
    // "[" is a section whose "]" must be on it, even when it holds a "=".
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    for (QStringView line : QStringView(text).split(lineEnd)) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return false;
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A line that starts with "#" is a key like any other where it holds
        // a "=" ("#k=5" is the key "#k"), and passed over where it does not.
        // (A key has no escapes of this kind: QSettings writes the "/" of a
        // group in a key as a backslash.)
        if (hasOpenQuote(line))
            return false;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            if (line.startsWith(u'#') && !hasOpenEscape(line))
                continue;
            return false;
        }
        const QStringView value = line.mid(equals + 1);
        if (hasOpenEscape(value) || mayHoldObjectForm(value))
            return false;
    }
    return true;
}

// Whether the load could use the file at path as settings at all: a regular
// file within the size limit, INI text that QSettings reads.
bool usableAsSettings(const QString &path)
{
    QFile raw(path);
    if (raw.size() > kMaxFileBytes || !raw.open(QIODevice::ReadOnly) || !isIniText(raw.read(kMaxFileBytes)))
        return false;
    raw.close();
    return QSettings(path, QSettings::IniFormat).status() == QSettings::NoError;
}

// Whether a value QSettings read is text, or a list of texts, without an "@"
// (a list that holds anything else comes as a list of variants).
bool isTextWithoutAt(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return !value.toString().contains(u'@');
    if (value.typeId() == QMetaType::QStringList)
        return !value.toStringList().join(u',').contains(u'@');
    return false;
}

// Writes our settings into a new file at composed, after the keys of the
// file at old (none when old is empty), leaving out the old values that hold
// an "@" (or are no text) unless keepValuesWithAt. False when it could not be
// written.
bool composeFile(const QString &composed, const QString &old, bool keepValuesWithAt, const ExtraSettings &settings)
{
    QSettings file(composed, QSettings::IniFormat);
    if (!old.isEmpty()) {
        const QSettings oldFile(old, QSettings::IniFormat);
        for (const QString &key : oldFile.allKeys()) {
            // (A key QSettings could not read, an empty one, has no value
            // to keep: it would write it as "@Invalid()".)
            const QVariant value = oldFile.value(key);
            if (!value.isValid())
                continue;
            if (keepValuesWithAt || isTextWithoutAt(value))
                file.setValue(key, value);
        }
    }
    const BoardView &view = settings.view;
    const AlternationOptions &alternation = settings.alternation;
    file.setValue(kZoom, view.zoom);
    file.setValue(kFullScreen, choiceText(kBoolChoices, std::size(kBoolChoices), view.fullScreen ? 1 : 0));
    file.setValue(kScreen, isScreenName(view.screenName) ? view.screenName : QString());
    file.setValue(kFullScreenColor, colors::toQColor(view.fullScreenColor).name());
    file.setValue(kFares, choiceText(kFareChoices, std::size(kFareChoices), static_cast<int>(alternation.fares)));
    file.setValue(kPeriod, alternation.periodSeconds);
    file.setValue(kChildRounding, choiceText(kRoundingChoices, std::size(kRoundingChoices),
                                             static_cast<int>(alternation.childRounding)));
    file.setValue(kIcFirstColumn, alternation.icFirstColumn);
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace

ReadResult read(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return result;
    result.found = true;
    // A folder, a pipe or a device is never opened: a pipe would wait for a
    // writer, a device could give bytes for ever.
    if (!info.isFile()) {
        result.faults << QStringLiteral("通常のファイルではありません");
        return result;
    }
    if (info.size() > kMaxFileBytes) {
        result.faults << QStringLiteral("%1 KiB より大きなファイルです").arg(kMaxFileBytes / 1024);
        return result;
    }
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) {
        result.faults << QStringLiteral("読み込めません");
        return result;
    }
    const QByteArray bytes = raw.read(kMaxFileBytes);
    raw.close();
    if (!isIniText(bytes)) {
        result.faults << QStringLiteral("INI 形式ではありません");
        return result;
    }
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() == QSettings::FormatError) {
        result.faults << QStringLiteral("INI 形式ではありません");
        return result;
    }
    if (file.status() == QSettings::AccessError) {
        result.faults << QStringLiteral("読み込めません");
        return result;
    }
    ValueReader values(file, result.faults);
    BoardView &view = result.settings.view;
    values.integer(kZoom, BoardView::kMinZoom, BoardView::kMaxZoom, view.zoom);
    values.flag(kFullScreen, view.fullScreen);
    values.name(kScreen, view.screenName);
    values.color(kFullScreenColor, view.fullScreenColor);
    AlternationOptions &alternation = result.settings.alternation;
    values.choice(kFares, kFareChoices, alternation.fares);
    values.integer(kPeriod, AlternationOptions::kMinPeriodSeconds, AlternationOptions::kMaxPeriodSeconds,
                   alternation.periodSeconds);
    values.choice(kChildRounding, kRoundingChoices, alternation.childRounding);
    values.integer(kIcFirstColumn, AlternationOptions::kMinIcFirstColumn, AlternationOptions::kMaxIcFirstColumn,
                   alternation.icFirstColumn);
    return result;
}

QString write(const QString &path, const ExtraSettings &settings)
{
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isFile())
        return QStringLiteral("通常のファイルではありません");
    // The file is composed apart, from the keys of the old one and ours, and
    // then replaces it: QSettings writing over the old file itself reports a
    // format error for some that it wrote whole (one that begins with a
    // byte-order mark, one with a ";" in a key), and keeps a file it could
    // not read. A file the load could not use at all holds nothing to keep.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("書き込めません");
    const bool keepOld = info.exists() && usableAsSettings(path);
    // The user's values are kept as QSettings writes them again; one that
    // holds an "@" may come out quoted or escaped so that the next start
    // could no longer take it for plain text. Then the file is composed
    // again without the user's values that hold one.
    // (A file of its own for each: QSettings keeps what it read of a path.)
    QByteArray bytes;
    for (const bool keepValuesWithAt : {true, false}) {
        const QString composed =
            scratch.filePath(keepValuesWithAt ? QStringLiteral("composed.ini") : QStringLiteral("plain.ini"));
        QFile made(composed);
        if (!composeFile(composed, keepOld ? path : QString(), keepValuesWithAt, settings) ||
            !made.open(QIODevice::ReadOnly))
            return QStringLiteral("書き込めません");
        bytes = made.readAll();
        if (!keepOld || isIniText(bytes))
            break;
    }
    // Written as the settings file is: atomically, through a link, never over
    // a file that may not be written.
    try {
        fileio::writeAtomically(path, bytes);
    } catch (const RtError &e) {
        return e.number() == RtError::PathFileAccessError ? QStringLiteral("通常のファイルではありません")
                                                          : QStringLiteral("書き込めません");
    }
    return QString();
}

} // namespace extrasettings
