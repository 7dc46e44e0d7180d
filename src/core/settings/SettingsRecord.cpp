/*
 * Gives access to the settings record by field number, and holds the single record the program
 * shares. The table, the lookup of one row and the reading and writing of one value all rest on
 * visitSettingsFields, so a field's number, type and member are paired in one place. Reading and
 * writing a value go through withField, which picks the member; its C++ type then decides the
 * conversion. Numbers are 1-based throughout, and a number out of range throws instead of being
 * clamped.
 */
#include "core/settings/SettingsRecord.h"

#include "core/platform/Clock.h"
#include "core/platform/RtError.h"
#include "core/platform/ValueConversion.h"

#include <type_traits>

namespace {

// For a text this is the count alone. The arrays give 4 * 17 = 68 and 6 * 50 = 300 bytes.
int fixedBytesOf(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Check:
    case FieldType::Option:
    case FieldType::List:
    case FieldType::Int16:
        return 2;
    case FieldType::Colour:
    case FieldType::Int32:
        return 4;
    case FieldType::ColourArray:
        return 4 * SettingsRecord::kCustomColors;
    case FieldType::CellArray:
        return 6 * SettingsRecord::kCells;
    }
    return 0;
}

template <class Int> Int toInteger(const QVariant &value)
{
    return conversion::toInteger<Int>(value);
}

// Finds field number and hands its member to f; throws 9 for an unknown number.
template <class Record, class F> void withField(Record &r, int number, F &&f)
{
    // The visit has no early exit, so a miss is known only after it ends. f is compiled for every
    // member type, arrays included.
    bool found = false;
    visitSettingsFields(r, [&](int n, FieldType, const char *, auto &member) {
        if (n == number) {
            found = true;
            f(member);
        }
    });
    if (!found)
        throw RtError(RtError::SubscriptOutOfRange);
}

} // namespace

CellDigitSettings &SettingsRecord::cell(int n)
{
    if (n < 1 || n > kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return cells[static_cast<size_t>(n - 1)];
}

const CellDigitSettings &SettingsRecord::cell(int n) const
{
    if (n < 1 || n > kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return cells[static_cast<size_t>(n - 1)];
}

SettingsRecord SettingsRecord::startup()
{
    // The member initialisers supply everything but the date, which needs the clock.
    SettingsRecord r;
    r.options.fixedDate = Clock::instance().now().date().toString(QStringLiteral("yyyy/MM/dd"));
    return r;
}

const QVector<SettingsField> &settingsFields()
{
    // Built once, on the first call; references to its rows stay valid afterwards.
    static const QVector<SettingsField> fields = [] {
        QVector<SettingsField> out;
        const SettingsRecord probe;
        visitSettingsFields(probe, [&](int n, FieldType type, const char *name, const auto &) {
            out.append(SettingsField{n, type, name, fixedBytesOf(type)});
        });
        return out;
    }();
    return fields;
}

const SettingsField &settingsField(int number)
{
    const QVector<SettingsField> &fields = settingsFields();
    if (number < 1 || number > fields.size())
        throw RtError(RtError::SubscriptOutOfRange);
    // Relies on the visit numbering fields from 1 without gaps.
    return fields[number - 1];
}

QVariant settingsFieldValue(const SettingsRecord &r, int number)
{
    QVariant out;
    withField(r, number, [&](const auto &member) {
        using T = std::decay_t<decltype(member)>;
        // Both integer widths come out as int; arrays throw.
        if constexpr (std::is_same_v<T, QString>)
            out = member;
        else if constexpr (std::is_integral_v<T>)
            out = static_cast<int>(member);
        else
            throw RtError(RtError::SubscriptOutOfRange);
    });
    return out;
}

void setSettingsFieldValue(SettingsRecord &r, int number, const QVariant &value)
{
    withField(r, number, [&](auto &member) {
        using T = std::decay_t<decltype(member)>;
        // The conversion runs before the assignment, so a value it rejects leaves the field as it
        // was.
        if constexpr (std::is_same_v<T, QString>)
            member = value.toString();
        else if constexpr (std::is_integral_v<T>)
            member = toInteger<T>(value);
        else
            throw RtError(RtError::SubscriptOutOfRange);
    });
}

namespace settingsio {
SettingsRecord &settingsRecord()
{
    // The fixed date is taken at the first call and not renewed here.
    static SettingsRecord record = SettingsRecord::startup();
    return record;
}
} // namespace settingsio
