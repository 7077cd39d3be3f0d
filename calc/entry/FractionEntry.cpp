// SPDX-License-Identifier: MIT
#include "calc/entry/NumericParse.h"

#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"

#include <cmath>

namespace orb {
namespace {

// The denominator a bare "/n" entry implies: "/8" is 8/16 = 0.5.
constexpr float sixteenths = 16.0f;

// A whole part followed by a fraction; the fraction takes the whole part's
// sign, so "-1 1/2" is -1.5.
template<class Number>
Number mixed(const QString& wholeText, Number whole, Number fraction)
{
    // The sign is read from the text rather than from whole, so "-0 1/2" still gives -0.5.
    return wholeText.trimmed().startsWith(QLatin1Char('-')) ? whole - fraction : whole + fraction;
}

// Works in single precision; numerator and denominator are rounded to whole numbers but the whole
// part is not. For "3 1/4" the blank comes before the slash, so whole "3", numerator "1" and
// denominator "4" give 3.25.
std::optional<float> fractionValue(const QString& t, const classLocale& numbers)
{
    const auto numeric = [&](const QString& s) { return numbers.isNumeric(s); };
    const auto single = [&](const QString& s) { return safeSingle(s, numbers); };
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return numeric(t) ? std::optional(single(t)) : std::nullopt;
    if (slash == 0) {
        const QString rest = t.mid(1);
        return numeric(rest) ? std::optional(std::nearbyint(single(rest)) / sixteenths) : std::nullopt;
    }
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    // Only a blank before the slash separates a whole part; in "1/2 3" the denominator text is "2
    // 3".
    const bool hasWhole = blank >= 0 && blank < slash;
    const QString whole = hasWhole ? t.left(blank) : QString();
    const qsizetype from = hasWhole ? blank + 1 : 0;
    const QString num = t.mid(from, slash - from);
    const QString den = t.mid(slash + 1);
    if ((hasWhole && !numeric(whole)) || !numeric(num) || !numeric(den))
        return std::nullopt;
    const float d = std::nearbyint(single(den));
    // Checked after rounding, so a denominator such as "0.4" is refused too.
    if (d == 0.0f)
        return std::nullopt;
    const float value = mixed(whole, hasWhole ? single(whole) : 0.0f, std::nearbyint(single(num)) / d);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// The cleaned price: a number, sixteenths "/n", or a fraction whose
// numerator is the one or two characters before the slash ("9916/32").
std::optional<double> priceValue(const QString& t, const classLocale& numbers)
{
    const auto number = [&](const QString& s) -> std::optional<double> {
        double v = 0;
        return numbers.toNumber(s, v) && std::isfinite(v) ? std::optional(v) : std::nullopt;
    };
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return number(t);
    if (slash == 0) {
        const auto rest = number(t.mid(1));
        return rest ? std::optional(std::nearbyint(*rest) / sixteenths) : std::nullopt;
    }
    // The numerator is at most the two characters before the slash: "9916/32" gives whole 99 plus
    // 16/32 = 99.5, "103/8" gives 1 plus 3/8 = 1.375, and "1/4" has no whole part. Unlike
    // fractionValue, nothing is rounded.
    const qsizetype numStart = slash == 1 ? 0 : slash - 2;
    const QString wholeText = t.left(numStart);
    const auto whole = wholeText.isEmpty() ? std::optional(0.0) : number(wholeText);
    const auto num = number(t.mid(numStart, slash - numStart));
    const auto den = number(t.mid(slash + 1));
    if (!whole || !num || !den || *den == 0.0)
        return std::nullopt;
    const double value = mixed(wholeText, *whole, *num / *den);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

bool isDot(const QString& t)
{
    return t == QLatin1String(".");
}

}  // namespace

float textSingleOf(const QString& text, const QLocale& locale)
{
    return safeSingle(text, classLocale(locale));
}

ParseStatus parseFraction(const QString& text, double& value, Prompter& prompter, const QLocale& locale)
{
    const QString t = text.trimmed();
    // Blank text and a lone "." count as 0 without a message.
    if (t.isEmpty() || isDot(t)) {
        value = 0;
        return ParseAccepted;
    }
    const auto v = fractionValue(t, classLocale(locale));
    if (!v) {
        prompter.tell(QStringLiteral("Invalid Entry"), PromptIcon::Critical);
        return ParseRejected;
    }
    value = *v;
    return ParseAccepted;
}

ParseStatus parsePriceEntry(QString& text, double& value, Prompter& prompter, const QLocale& locale)
{
    const classLocale numbers(locale);
    const auto accept = [&](double v) {
        value = v;
        text = formatNumber(v, u"0.0000", locale);
        return ParseAccepted;
    };
    // Text without a readable number is refused rather than taken as 0.
    const auto reject = [&] {
        prompter.tell(QStringLiteral("Invalid Numeric Entry Encountered"), PromptIcon::Critical);
        return ParseRejected;
    };
    double direct = 0;
    // Text the locale reads as a number as a whole is taken directly, without cleaning.
    if (numbers.toNumber(text, direct))
        return std::isfinite(direct) ? accept(direct) : reject();

    QString t = text.trimmed();
    // Blank text is accepted as 0 and left blank rather than rewritten.
    if (t.isEmpty()) {
        text = t;
        value = 0;
        return ParseAccepted;
    }
    // Only the part before the first blank is priced.
    if (const qsizetype blank = t.indexOf(QLatin1Char(' ')); blank >= 0)
        t.truncate(blank);
    // An opening parenthesis marks a negative; cleanNumericText then drops the parentheses, so
    // "(12.5)" gives -12.5.
    const double sign = t.startsWith(QLatin1Char('(')) ? -1.0 : 1.0;
    if (cleanNumericText(t, numbers.decimalSeparator()) == ParseAccepted) {
        if (isDot(t))
            return accept(0);
        if (const auto v = priceValue(t, numbers))
            return accept(sign * *v);
    }
    return reject();
}

ParseStatus cleanNumericText(QString& text, QChar decimalMark)
{
    if (text.startsWith(QLatin1String("N/A"))) {
        text = QStringLiteral("0");
        return ParseAccepted;
    }
    if (text.isEmpty())
        return ParseRejected;
    constexpr QChar middleDot(0x00B7);
    // Everything up to and including the first middle dot is dropped.
    if (const qsizetype dot = text.indexOf(middleDot); dot >= 0)
        text.remove(0, dot + 1);
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // With "." as the mark, "$1,234.50" keeps "1234.50"; currency signs, commas and letters
        // go.
        if (digit || c == decimalMark || QStringView(u"./-+ ").contains(c))
            kept.append(c);
    }
    text = kept;
    return text.isEmpty() ? ParseRejected : ParseAccepted;
}

void stripCommas(QString& text)
{
    // Removes every comma, whatever the locale's separators are.
    text.remove(QLatin1Char(','));
}

}  // namespace orb
