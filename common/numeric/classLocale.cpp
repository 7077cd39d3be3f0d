// SPDX-License-Identifier: MIT
#include "common/numeric/classLocale.h"

#include "net/wire/NumberCodec.h"

#include <cmath>

namespace orb {

classLocale::classLocale(const QLocale& locale)
    : locale_(locale)
{
    const QString dp = locale_.decimalPoint();
    separator_ = dp.isEmpty() ? QChar('.') : dp.front();
    // The wire and the numeric test work on ASCII bytes; any other
    // separator falls back to the point.
    if (separator_.unicode() > 0x7F)
        separator_ = QChar('.');
    locale_.setNumberOptions(QLocale::DefaultNumberOptions);
}

bool classLocale::isNumeric(const QString& text) const
{
    const QByteArray bytes = text.toLatin1();
    return wire::looksNumeric({bytes.constData(), static_cast<std::size_t>(bytes.size())}, wireSeparator());
}

bool classLocale::toNumber(const QString& text, double& value) const
{
    const QByteArray bytes = text.toLatin1();
    return wire::parseNumber({bytes.constData(), static_cast<std::size_t>(bytes.size())}, wireSeparator(), value);
}

QString classLocale::convertFromDecimal(const QString& str1) const
{
    if (!isNumeric(str1))
        return str1;
    return QString::fromStdString(wire::encodeNumber(str1.toStdString(), wireSeparator()));
}

QString classLocale::convertToDecimal(const QString& str2) const
{
    if (!str2.startsWith(QLatin1Char('^')))
        return str2;
    // The codec touches only ASCII bytes ("^", "'" and the ASCII decimal
    // mark), so UTF-8 carries every other character through intact.
    return QString::fromStdString(wire::decodeNumber(str2.toStdString(), wireSeparator()));
}

QString classLocale::formatDecimal(const QString& str2) const
{
    const QString text = convertToDecimal(str2);
    double value = 0;
    if (!toNumber(text, value))
        return text;
    // Single precision, as the display always showed it.
    return locale_.toString(static_cast<double>(static_cast<float>(value)), 'f', 2);
}

QString classLocale::formatInteger(const QString& str2) const
{
    const QString text = convertToDecimal(str2);
    double value = 0;
    if (!toNumber(text, value) || !std::isfinite(value))
        return text;
    return locale_.toString(std::floor(value), 'f', 0);
}

}  // namespace orb
