// SPDX-License-Identifier: MIT
#include "calc/treasury/QuotedPrice.h"

#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"

#include <algorithm>
#include <cmath>

namespace orb {
namespace {

// Longer tick digits carry no meaning a single-precision price could keep.
constexpr qsizetype maxTickDigits = 9;

// Text the user's locale cannot parse is refused, and so is a parsed value that is infinite or
// NaN.
bool readNumber(const QString& text, double& value)
{
    return userLocale().toNumber(text, value) && std::isfinite(value);
}

// Empty text counts as all digits, so "98." gets past the check with no tick digits.
bool allDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString general(double value)
{
    // Used only to write numbers into the question below.
    return formatNumber(value, u"##########0.#########");
}

std::optional<QuotedPrice> invalidQuote(Prompter& prompter)
{
    prompter.tell(QStringLiteral("Invalid numeric entry for quoted price"), PromptIcon::Critical);
    return std::nullopt;
}

// "98-24/32", "98 24/32" or "24/32": ticks over a tick size written out.
std::optional<QuotedPrice> readFractionQuote(const QString& quote, Prompter& prompter)
{
    // For "98-24/32" the slash is at 5, so left is "98-24" and the tick size is 32.
    const qsizetype slash = quote.indexOf(u'/');
    const QString left = quote.left(slash).trimmed();
    double tickSize = 0;
    // The tick size must be a whole number of at least 1. That rules out a zero divisor in
    // price(), and also fractions such as "/32.5".
    if (!readNumber(quote.mid(slash + 1).trimmed(), tickSize) || tickSize < 1 || tickSize != std::floor(tickSize))
        return invalidQuote(prompter);
    // A minus at the very start is a sign, not the point's separator.
    const qsizetype split = std::max(left.lastIndexOf(u'-'), left.lastIndexOf(u' '));
    const QString wholeText = split > 0 ? left.left(split).trimmed() : QString();
    double whole = 0;
    double ticks = 0;
    // For "98-24/32", split is 2, so whole is 98 and ticks is 24, giving 98.75. For "24/32" there
    // is no split: whole stays 0 and only the tick part has to parse.
    if ((!wholeText.isEmpty() && !readNumber(wholeText, whole))
        || !readNumber(split > 0 ? left.mid(split + 1).trimmed() : left, ticks))
        return invalidQuote(prompter);
    return QuotedPrice{whole, ticks, tickSize};
}

}  // namespace

std::optional<QuotedPrice> readQuotedPrice(const QString& text, double tickSize, Prompter& prompter)
{
    // A slash anywhere in the text selects the fraction form, and the separators below are then
    // never searched for.
    const QString quote = text.trimmed();
    if (quote.contains(u'/'))
        return readFractionQuote(quote, prompter);

    qsizetype at = -1;
    // The order of this list decides which separator splits the text, not where the separator sits
    // in it. A "." is looked for before ":", "'", "*" and ",".
    for (const QChar separator : QStringLiteral(".:'*,")) {
        if ((at = quote.indexOf(separator)) >= 0)
            break;
    }
    double whole = 0;
    if (at < 0)
        return readNumber(quote, whole) ? std::optional(QuotedPrice{whole, 0, tickSize}) : invalidQuote(prompter);

    const QString wholeText = quote.left(at);
    QString digits = quote.mid(at + 1);
    // Tick digits must be bare digits, with no sign and no second separator, and there can be at
    // most nine of them. An empty whole part stays 0.
    if ((!wholeText.isEmpty() && !readNumber(wholeText, whole)) || !allDigits(digits) || digits.size() > maxTickDigits)
        return invalidQuote(prompter);

    // tickDigits counts the digits of the tick size: 32 gives 2, 100 gives 3, 8 gives 1.
    const qsizetype tickDigits = QString::number(static_cast<qint64>(tickSize)).size();
    const bool hundredths = tickSize == 100;
    const bool tens = static_cast<qint64>(tickSize) % 10 == 0 && !hundredths;
    // Short tick digits are treated as leading digits. With tick size 32, "98.2" pads to "20"
    // ticks. With 100, "98.5" pads to only two places, "50", not "500". Other multiples of ten,
    // such as 10 or 20, are never padded.
    if (digits.size() < tickDigits && !tens)
        digits = digits.leftJustified(hundredths ? 2 : tickDigits, u'0');
    // The text can be empty here only when no padding happened, as with "98." at tick size 10,
    // which gives 0 ticks.
    const double ticks = digits.isEmpty() ? 0 : digits.toDouble();
    // Digits beyond the tick size's own length, or more ticks than make a
    // point, are either tenths of ticks or a decimal price.
    if (digits.size() <= tickDigits && ticks < tickSize)
        return QuotedPrice{whole, ticks, tickSize};

    // The power of ten matches the number of digits typed. So with tick size 32, the No answer
    // reads "98.245" as 245/1000 → 98.245. The Yes answer reads it as 24.5/32.
    const double decimalTickSize = std::pow(10.0, static_cast<double>(digits.size()));
    const QString question = QStringLiteral("The number of ticks, ") + digits
        + QStringLiteral(", exceeds the tick-size,") + general(tickSize) + QStringLiteral(".  Click YES if you mean ")
        + general(whole) + QStringLiteral("-") + general(ticks / 10) + QStringLiteral("/") + general(tickSize)
        + QStringLiteral(". Click NO if you have entered a decimal so the quote is ")
        + general(whole + ticks / decimalTickSize) + QStringLiteral(". Click CANCEL to re-enter");
    // Any answer other than Yes or No, Cancel included, returns nullopt with no further message.
    switch (prompter.ask({question, QStringLiteral("Orbmarket"), PromptIcon::Question, PromptButtons::YesNoCancel})) {
    case PromptAnswer::Yes: return QuotedPrice{whole, ticks / 10, tickSize};
    case PromptAnswer::No: return QuotedPrice{whole, ticks, decimalTickSize};
    default: return std::nullopt;
    }
}

}  // namespace orb
