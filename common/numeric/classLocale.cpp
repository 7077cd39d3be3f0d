// SPDX-License-Identifier: MIT
#include "common/numeric/classLocale.h"

#include "net/wire/NumberCodec.h"

#include <QByteArray>

#include <cmath>
#include <string_view>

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

namespace {

// Short text as Latin-1 bytes on the stack ("?" for what Latin-1 lacks, as
// QString::toLatin1 gives): numbers are read for every book message, and a
// heap copy each time would cost more than the reading.
class Latin1 {
public:
    explicit Latin1(const QString& text)
    {
        if (text.size() > static_cast<qsizetype>(sizeof inline_)) {
            heap_ = text.toLatin1();
            view_ = {heap_.constData(), static_cast<std::size_t>(heap_.size())};
            return;
        }
        char* out = inline_;
        for (const QChar c : text)
            *out++ = c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?';
        view_ = {inline_, static_cast<std::size_t>(out - inline_)};
    }
    std::string_view view() const { return view_; }

private:
    char inline_[64];
    QByteArray heap_;
    std::string_view view_;
};

}  // namespace

bool classLocale::isNumeric(const QString& text) const
{
    return wire::looksNumeric(Latin1(text).view(), wireSeparator());
}

bool classLocale::toNumber(const QString& text, double& value) const
{
    return wire::parseNumber(Latin1(text).view(), wireSeparator(), value);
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
    QString text = convertToDecimal(str2);
    double value = 0;
    if (!toNumber(text, value))
        return text;
    // Single precision, as the display always showed it.
    return locale_.toString(static_cast<double>(static_cast<float>(value)), 'f', 2);
}

QString classLocale::formatInteger(const QString& str2) const
{
    QString text = convertToDecimal(str2);
    double value = 0;
    if (!toNumber(text, value) || !std::isfinite(value))
        return text;
    return locale_.toString(std::floor(value), 'f', 0);
}

}  // namespace orb
