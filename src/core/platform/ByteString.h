#pragma once

#include <QString>

// Byte-wise string functions over the code page 932 (Shift-JIS) form of a
// text, and the running system's name.

// The length of text in bytes of its Shift-JIS form.
qint32 byteLength(const QString &text);

// The bytes of text's Shift-JIS form from the 1-based byte position start,
// at most length of them (fewer at the end), converted back to Unicode. A
// slice that cuts a double-byte character shows what its bytes convert to.
QString byteMid(const QString &text, qint32 start, qint32 length);

// The running system's name ("Linux" here); never "Windows Vista".
QString systemName();
