#pragma once

// Small helpers shared by the tests of several folders.

#include "core/platform/RtError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

inline QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The run-time error number f throws, or 0 when it throws none.
inline int errorNumberOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RtError &e) {
        return e.number();
    }
    return 0;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace testsupport
