// SPDX-License-Identifier: MIT
#include "net/wire/NumberCodec.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace orb::wire {
namespace {

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}
// Only space and tab count as blanks for trimming.
bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

}  // namespace

// Accepts optional blanks at both ends, a sign, digits with at most one decimal separator, and an
// exponent that must have digits. With ',': " -1,5 " passes; ",", "1e", "1,2,3" and "1.5" fail.
bool looksNumeric(std::string_view text, char decimalSeparator) noexcept
{
    std::size_t i = 0;
    std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    bool separatorSeen = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++digits;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
        } else {
            break;
        }
    }
    // At least one mantissa digit is needed, so a lone separator or sign is not a number.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Any byte left over, such as a second separator, makes the text non-numeric.
    return i == n;
}

bool parseNumber(std::string_view text, char decimalSeparator, double& value) noexcept
{
    // Texts of 64 bytes or more are refused so the copy always fits buf.
    if (!looksNumeric(text, decimalSeparator) || text.size() >= 64)
        return false;
    char buf[64];
    std::size_t n = 0;
    for (const char c : text) {
        // from_chars takes no blanks and no plus sign.
        if (c == ' ' || c == '\t' || c == '+')
            continue;
        // The separator becomes "." for from_chars; blanks sit only at the ends and "+" only
        // before the mantissa or exponent, so dropping them changes no value: "1e+5" reads as
        // "1e5".
        buf[n++] = (c == decimalSeparator) ? '.' : c;
    }
    // Not strtod: it reads the C library's locale, which a Qt program sets
    // to the user's, so "10.5" would read as 10 under a decimal comma.
    double parsed = 0;
    const auto [end, error] = std::from_chars(buf, buf + n, parsed);
    // Example: "1e999" gives infinity, "1e-999" gives 0, "-1e999" gives minus infinity.
    if (error == std::errc::result_out_of_range) {
        // As strtod: too large an exponent is infinite, too small one zero.
        const std::string_view digits(buf, n);
        const bool tiny = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos;
        parsed = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        // buf holds at least one digit, so front() is defined.
        if (digits.front() == '-')
            parsed = -parsed;
    }
    value = parsed;
    return true;
}

// Non-numbers pass unchanged; a number gets a "^" and its separator becomes "'". With ',': "12,5"
// becomes "^12'5", and "12" becomes "^12".
std::string encodeNumber(std::string_view text, char decimalSeparator)
{
    if (!looksNumeric(text, decimalSeparator))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 1);
    out += '^';
    out += text;
    // The search starts at 1 to step over the "^" just added.
    if (const auto pos = out.find(decimalSeparator, 1); pos != std::string::npos)
        out[pos] = '\'';
    return out;
}

// Undoes encodeNumber: with ',', "^12'5" gives "12,5" and "^7" gives "7"; a field without "^" is
// copied as it is.
void appendDecodedNumber(std::string& out, std::string_view field, char decimalSeparator)
{
    if (field.empty() || field.front() != '^') {
        out += field;
        return;
    }
    const std::string_view number = field.substr(1);
    const std::size_t mark = number.find('\'');
    if (mark == std::string_view::npos) {
        out += number;
        return;
    }
    out += number.substr(0, mark);
    out += decimalSeparator;
    out += number.substr(mark + 1);
}

// The same decoding, into a fresh string.
std::string decodeNumber(std::string_view field, char decimalSeparator)
{
    std::string out;
    appendDecodedNumber(out, field, decimalSeparator);
    return out;
}

}  // namespace orb::wire
