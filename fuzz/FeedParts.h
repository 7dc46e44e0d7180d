#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The inputs of the route-import targets hold several files: each begins with
// a line "@@ <name>" and runs to the next such line, so that the fuzzer
// mutates the tables themselves rather than an archive's checksums.
inline QList<std::pair<QString, QByteArray>> feedParts(const QByteArray &input)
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
