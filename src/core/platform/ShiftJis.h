#pragma once

#include <QByteArray>
#include <QString>

// Conversion between Unicode and the Japanese ANSI code page (code page 932,
// the Windows form of Shift-JIS with the NEC and IBM extensions), through
// glibc's iconv "CP932" converter.
//
// Writing: a character that code page 932 cannot hold becomes "?" (0x3F), as
// Windows writes it. Reading: a byte sequence that is not valid code page 932
// becomes U+FFFD for each offending byte; nothing throws.
namespace sjis {

QByteArray fromUnicode(const QString &text);
QString toUnicode(const QByteArray &bytes);

// True when every character of text has a code page 932 form (no "?" needed).
bool canEncode(const QString &text);

} // namespace sjis
