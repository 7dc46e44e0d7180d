#pragma once

#include "core/platform/RtError.h"

#include <QVariant>

#include <cmath>
#include <limits>

// Conversion of a value to a signed integer as the program's stores expect
// it: nothing reads as 0, True as −1, a text by the number it reads as
// (spaces around it ignored), a fraction rounded half to even. A text that
// is no number is error 13, a number outside the integer's range error 6.
namespace conversion {

template <class Int> Int toInteger(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    double d = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? Int(-1) : Int(0);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        d = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        d = value.toDouble(&ok);
        break;
    }
    if (!ok)
        throw RtError(RtError::TypeMismatch);
    if (!std::isfinite(d))
        throw RtError(RtError::Overflow);
    const double r = std::nearbyint(d); // the default rounding mode: half to even
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        throw RtError(RtError::Overflow);
    return static_cast<Int>(r);
}

} // namespace conversion
