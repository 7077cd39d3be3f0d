// SPDX-License-Identifier: MIT
#include "net/classLocale.h"

#include "net/wire/NumberCodec.h"

#include <cmath>

namespace orb {

// Converts numbers between the wire form and the trader's locale. The constructor picks a one-byte
// decimal separator, and isNumeric and toNumber test and parse the Latin-1 bytes of a text with
// it. convertFromDecimal and convertToDecimal swap that separator for an apostrophe behind a
// leading caret and back again. The two format methods undo the caret form, parse the number and
// print it with the locale.
classLocale::classLocale(const QLocale& locale)
    : locale_(locale)
{
    const QString dp = locale_.decimalPoint();
    separator_ = dp.isEmpty() ? QChar('.') : dp.front();
    // The wire and the numeric test work on bytes; a separator outside
    // Latin-1 falls back to the point.
    if (separator_.unicode() > 0xFF)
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
    QString out = QLatin1Char('^') + str1;
    // The search starts after the caret, and only the first separator is swapped; with separator
    // ',' the text 12,5 becomes ^12'5.
    const qsizetype pos = out.indexOf(separator_, 1);
    if (pos >= 0)
        out[pos] = QLatin1Char('\'');
    return out;
}

QString classLocale::convertToDecimal(const QString& str2) const
{
    // Text without the caret passes through unchanged, so plain words and values already in local
    // form come back as they are.
    if (!str2.startsWith(QLatin1Char('^')))
        return str2;
    QString out = str2.mid(1);
    const qsizetype pos = out.indexOf(QLatin1Char('\''));
    if (pos >= 0)
        out[pos] = separator_;
    return out;
}

QString classLocale::formatDecimal(const QString& str2) const
{
    const QString text = convertToDecimal(str2);
    double value = 0;
    // Example: with separator ',' the text ^3'14159 becomes 3,14159 and parses to 3.14159, which
    // prints as 3,14; text that does not parse is shown as it is.
    if (!toNumber(text, value))
        return text;
    // Single precision, as the display always showed it.
    return locale_.toString(static_cast<double>(static_cast<float>(value)), 'f', 2);
}

QString classLocale::formatInteger(const QString& str2) const
{
    const QString text = convertToDecimal(str2);
    double value = 0;
    // Unparsable or non-finite values keep their text; any other value is rounded down, so -2.5
    // shows as -3.
    if (!toNumber(text, value) || !std::isfinite(value))
        return text;
    return locale_.toString(std::floor(value), 'f', 0);
}

}  // namespace orb
