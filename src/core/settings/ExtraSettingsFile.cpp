#include "core/settings/ExtraSettingsFile.h"

#include "core/platform/Color.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>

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
constexpr qsizetype kMaxScreenName = 256;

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

// Whether the bytes can be an INI file: UTF-8 text without control
// characters whose every line is empty, a comment, a [section] or a
// key=value. (QSettings reports such faults itself only until the process
// has written a settings file once.)
bool isIniText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.contains(u'='))
            continue;
        if (!(line.startsWith(u'[') && line.endsWith(u']')))
            return false;
    }
    return true;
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
    QSettings file(path, QSettings::IniFormat);
    const BoardView &view = settings.view;
    const AlternationOptions &alternation = settings.alternation;
    file.setValue(kZoom, view.zoom);
    file.setValue(kFullScreen, choiceText(kBoolChoices, std::size(kBoolChoices), view.fullScreen ? 1 : 0));
    file.setValue(kScreen, view.screenName);
    file.setValue(kFullScreenColor, colors::toQColor(view.fullScreenColor).name());
    file.setValue(kFares, choiceText(kFareChoices, std::size(kFareChoices), static_cast<int>(alternation.fares)));
    file.setValue(kPeriod, alternation.periodSeconds);
    file.setValue(kChildRounding, choiceText(kRoundingChoices, std::size(kRoundingChoices),
                                             static_cast<int>(alternation.childRounding)));
    file.setValue(kIcFirstColumn, alternation.icFirstColumn);
    file.sync();
    switch (file.status()) {
    case QSettings::NoError:
        return QString();
    case QSettings::AccessError:
        return QStringLiteral("書き込めません");
    case QSettings::FormatError:
        break;
    }
    return QStringLiteral("INI 形式ではありません");
}

} // namespace extrasettings
