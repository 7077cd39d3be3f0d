// SPDX-License-Identifier: MIT
#include "common/numeric/SafeConvert.h"

#include "common/numeric/classLocale.h"

#include <cmath>
#include <limits>

namespace orb {

const classLocale& userLocale()
{
    // A function-local static is built once, on the first call, from the default QLocale as it is
    // at that moment.
    static const classLocale locale;
    return locale;
}

float safeSingle(const QString& text)
{
    return safeSingle(text, userLocale());
}

float safeSingle(const QString& text, const classLocale& locale)
{
    double v = 0;
    // Text that does not parse, and infinity or NaN, all give 0.
    if (!locale.toNumber(text, v) || !std::isfinite(v))
        return 0.0f;
    // A double beyond the float range would become infinity on the cast, so it gives 0 as well.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(v);
}

qint16 safeInteger(const QString& text)
{
    return safeInteger(text, userLocale());
}

qint16 safeInteger(const QString& text, const classLocale& locale)
{
    double v = 0;
    if (!locale.toNumber(text, v) || !std::isfinite(v))
        return 0;
    // Under the default rounding mode nearbyint rounds half to even: 2.5 gives 2, 3.5 gives 4.
    v = std::nearbyint(v);
    // Out of range after rounding gives 0 rather than the nearest limit: 40000 gives 0.
    if (v > std::numeric_limits<qint16>::max() || v < std::numeric_limits<qint16>::min())
        return 0;
    return static_cast<qint16>(v);
}

double safeDouble(const QVariant& value)
{
    // Strings are read in the user's locale; any other variant uses QVariant's own conversion,
    // where a failed or non-finite result gives 0.
    if (value.typeId() == QMetaType::QString)
        return safeDouble(value.toString(), userLocale());
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double safeDouble(const QString& text, const classLocale& locale)
{
    double v = 0;
    return locale.toNumber(text, v) && std::isfinite(v) ? v : 0.0;
}

}  // namespace orb
