/*
 * Gives ticket plugin tests readable failure output, paths to the sample plugins, a file writer
 * and a valid plugin text to mutate. The two path helpers lead to different copies of the same
 * samples, one in the build tree and one in the source tree, so a test can compare them. Tests
 * edit copies of the text from goodPlugin(), either parsing them in memory or storing them through
 * writeFile() first.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo through the namespace of the printed type, so these overloads stay
// global beside QString and QStringList; inside plugintest they would not be found.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace plugintest {

// The shipped plugins, as the build copied them beside the program.
inline QString sharedPlugin(const QString &name)
{
    // Read from the environment at run time; when the variable is unset the path begins at /share.
    return qEnvironmentVariable("KESTROVA_BUILD_DIR") + QStringLiteral("/share/kestrova/plugins/") + name;
}
inline QString sourcePluginDir()
{
    return QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins");
}

// Must return void because it uses ASSERT macros. A failed ASSERT leaves only this function, so
// the calling test runs on with the failure recorded.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A small plugin that uses every kind of section: the base of the validation cases.
inline QByteArray goodPlugin()
{
    // The values depend on each other: the box fills the 220 × 93 ticket exactly, and barcodes = 1
    // matches the single [barcode] section. Tests search for these lines literally, so rewording
    // one affects them.
    return QByteArrayLiteral("# test plugin\n"
                             "[plugin]\n"
                             "format = 1\n"
                             "width = 220\n"
                             "height = 93\n"
                             "background = #FFFFF0\n"
                             "comment = 一行目\n"
                             "comment = 二行目\n"
                             "company = 第一交通\n"
                             "company = 第二交通\n"
                             "\n"
                             "[print]\n"
                             "date = 1\n"
                             "time = 0\n"
                             "route = 1\n"
                             "stop-name = 1\n"
                             "barcode = 1\n"
                             "barcodes = 1\n"
                             "barcode-route-method = 1\n"
                             "max-route = 999\n"
                             "stop-first = 1\n"
                             "stop-last = 99\n"
                             "company-switch = 2\n"
                             "\n"
                             "[box]\n"
                             "x = 0\n"
                             "y = 0\n"
                             "width = 220\n"
                             "height = 93\n"
                             "fill = none\n"
                             "\n"
                             "[line]\n"
                             "x1 = 0\n"
                             "y1 = 31\n"
                             "x2 = 219\n"
                             "y2 = 31\n"
                             "style = dash\n"
                             "\n"
                             "[text]\n"
                             "x = 2\n"
                             "y = 2\n"
                             "width = 216\n"
                             "height = 28\n"
                             "text = {stop}\n"
                             "size = 16\n"
                             "align = center\n"
                             "\n"
                             "[barcode]\n"
                             "x = 2\n"
                             "y = 40\n"
                             "width = 216\n"
                             "height = 40\n"
                             "symbology = nw7\n"
                             "data = A{route:3}{ticket:2}B\n");
}

} // namespace plugintest
