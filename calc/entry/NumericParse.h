// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace orb {

class Prompter;

// Result of an entry parser. Rejected means the message has already been
// shown; the caller stops its calculation and shows nothing more.
enum ParseStatus : qint16 {
    ParseAccepted = 0,
    ParseRejected = -1,
    ParseWasDate = 1,  // Parse_Date only
};

// safeSingle of the box's text in the given locale (0 when not numeric).
// Any box with a text() member will do, so this header needs no widgets.
float textSingleOf(const QString& text, const QLocale& locale);
template<class TextBox>
float textSingle(const TextBox& box, const QLocale& locale = QLocale())
{
    return textSingleOf(box.text(), locale);
}

// "mm/dd/yyyy" for a locale that writes the month first, else "dd/mm/yyyy".
QString detectDateOrder(const QLocale& locale = QLocale());

// A date typed in the locale's order (d/m/y or m/d/y with "/", "-" or "."
// between the parts and a year of 2 or 4 digits), an ISO date, or the
// locale's own short or long form. Two-digit years 00-29 are 2000-2029, the
// rest 19xx. nullopt when the text is not a date.
std::optional<QDate> readDate(const QString& text, const QLocale& locale = QLocale());

// The date written with a date order pattern ("mm/dd/yyyy" or "dd/mm/yyyy").
QString formatDate(const QDate& date, const QString& dateOrder);

// Whole number, mixed number "w n/d", fraction "n/d", or sixteenths "/n".
// Values are read in single precision and widened. "." and "" give 0.
// Rejects (after "Invalid Entry") anything else, and a zero denominator.
ParseStatus parseFraction(const QString& text, double& value, Prompter& prompter, const QLocale& locale = QLocale());

// A price as typed or pasted: numbers, "(x)" negatives, 32nds written as
// "9916/32", "N/A", text after a blank ignored. On acceptance the text is
// rewritten to the value with four decimals. Rejects (after "Invalid Numeric
// Entry Encountered") junk and a zero denominator.
ParseStatus parsePriceEntry(QString& text, double& value, Prompter& prompter, const QLocale& locale = QLocale());

// Keeps digits, "./-+ " and the locale's decimal mark (after a leading "N/A"
// becomes "0" and anything up to a middle dot is dropped). Rejects silently
// when nothing is left.
ParseStatus cleanNumericText(QString& text, QChar decimalMark = QLatin1Char('.'));

void stripCommas(QString& text);

// A maturity in years from a number, a date after the base date `xd`
// (actual/365; a year before the base year is read a century later; `txt`
// is rewritten as the date), or a fraction. Returns ParseWasDate for a date.
// Messages: "Invalid Base Date", or the fraction's "Invalid Entry" followed
// by "Invalid Maturity".
ParseStatus Parse_Date(QString& txt, double& oo, const QString& xd, Prompter& prompter,
                       const QLocale& locale = QLocale());

// Option calculator: a value of 1 or more is offered as a percentage (Yes
// divides it by 100), under the lower-cased field name as title.
void Check_Rate(double& xVal, const QString& xstr, Prompter& prompter, const QLocale& locale = QLocale());

// Financial calculator: an interest, volatility or dividend rate of 1 or
// more is taken as a percentage without asking.
void Check_Rate(double& xVal, const QString& xstr);

}  // namespace orb
