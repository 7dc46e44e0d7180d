#pragma once

#include <QString>

// The names under which a running Kestrova is driven on the session bus,
// shared by the program and its client kestrova-ctl. The interface itself is
// described in io.kestrova.Unit.xml beside this file.
namespace remote {

inline const QString kInterface = QStringLiteral("io.kestrova.Unit");
inline const QString kObjectPath = QStringLiteral("/io/kestrova/Unit");
// A control that cannot be used now; the message says why.
inline const QString kDisabledError = QStringLiteral("io.kestrova.Unit.Error.Disabled");
// The unit refused the command with a message box; the message is its text.
inline const QString kRefusedError = QStringLiteral("io.kestrova.Unit.Error.Refused");
// A value out of range.
inline const QString kInvalidArgsError = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// The service of a model: io.kestrova.<model>. A bus name's element holds
// only ASCII letters, digits, "_" and "-" and never starts with a digit, so
// every other character becomes "_" and a leading digit gets a "_" before it
// (model 7E-ワンマン is io.kestrova._7E-____).
inline QString serviceName(const QString &model)
{
    QString element;
    for (const QChar c : model) {
        const bool allowed =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        element += allowed ? c : u'_';
    }
    if (element.isEmpty() || (element[0] >= u'0' && element[0] <= u'9'))
        element.prepend(u'_');
    return QStringLiteral("io.kestrova.") + element;
}

} // namespace remote
