// SPDX-License-Identifier: MIT
#include "calc/entry/NumericParse.h"

#include "common/Prompt.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"

#include <QRegularExpression>

#include <array>

namespace orb {
namespace {

constexpr int twoDigitYearPivot = 30;  // 00-29 -> 20xx, 30-99 -> 19xx

// Widens a captured year to four digits: "5" gives 2005, "45" gives 1945, and a year written with
// more than two digits, such as "2031", is returned as written.
int fullYear(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < twoDigitYearPivot ? 2000 + year : 1900 + year;
}

// Three numeric parts with the same separator: y-m-d when the first part has
// four digits, else day and month in the locale's order. As on the desktop,
// a day and month that only make sense swapped are read swapped.
std::optional<QDate> readNumericDate(const QString& text, bool monthFirst)
{
    // The backreference \2 makes the second separator repeat the first, so "1/2-2024" fails; the
    // first part takes up to four digits so a year can be told from a day or month, and the last
    // part must be one, two or exactly four digits.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,4})\s*([/.\-])\s*(\d{1,2})\s*\2\s*(\d{1,2}|\d{4})$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString first = m.captured(1);
    const int second = m.captured(3).toInt();
    // A four-digit first part is always read year-month-day, with no swapped reading, so
    // "2024-13-05" gives nullopt.
    if (first.size() == 4) {
        const QDate iso(first.toInt(), second, m.captured(4).toInt());
        return iso.isValid() ? std::optional(iso) : std::nullopt;
    }
    // A three-digit first part is neither a year nor a day or month.
    if (first.size() > 2)
        return std::nullopt;
    const int year = fullYear(m.captured(4));
    const int a = first.toInt();
    // With the day first, "05/13/24" gives month 13, which is invalid, so the swapped reading 13
    // May 2024 is returned; only when both readings fail is the text refused.
    const QDate preferred = monthFirst ? QDate(year, a, second) : QDate(year, second, a);
    if (preferred.isValid())
        return preferred;
    const QDate swapped = monthFirst ? QDate(year, second, a) : QDate(year, a, second);
    return swapped.isValid() ? std::optional(swapped) : std::nullopt;
}

std::optional<QDate> readWrittenDate(const QString& text, const QLocale& locale)
{
    for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QDate d = locale.toDate(text, format);
        if (d.isValid())
            return d;
    }
    // Month-name forms are tried with the locale's names first and then the C locale's English
    // names, so "3 March 2024" is read in any locale.
    static const std::array<QString, 6> patterns{QStringLiteral("d MMMM yyyy"),  QStringLiteral("d MMM yyyy"),
                                                 QStringLiteral("MMMM d, yyyy"), QStringLiteral("MMM d, yyyy"),
                                                 QStringLiteral("MMMM d yyyy"),  QStringLiteral("d-MMM-yyyy")};
    for (const QLocale& names : {locale, QLocale::c()}) {
        for (const QString& p : patterns) {
            const QDate d = names.toDate(text, p);
            if (d.isValid())
                return d;
        }
    }
    return std::nullopt;
}

}  // namespace

QString detectDateOrder(const QLocale& locale)
{
    // The 13th of December shown in the locale's short form begins with the
    // month's 12 only where the month comes first.
    const QString shown = locale.toString(QDate(1999, 12, 13), QLocale::ShortFormat);
    return shown.startsWith(QLatin1String("12")) ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy");
}

std::optional<QDate> readDate(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    const bool monthFirst = detectDateOrder(locale).startsWith(QLatin1String("mm"));
    if (auto d = readNumericDate(t, monthFirst))
        return d;
    return readWrittenDate(t, locale);
}

QString formatDate(const QDate& date, const QString& dateOrder)
{
    // The date order strings are only markers; Qt's format needs capital MM for the month.
    return date.toString(dateOrder.startsWith(QLatin1String("mm")) ? QStringLiteral("MM/dd/yyyy")
                                                                   : QStringLiteral("dd/MM/yyyy"));
}

ParseStatus Parse_Date(QString& txt, double& oo, const QString& xd, Prompter& prompter, const QLocale& locale)
{
    const classLocale numbers(locale);
    // A plain number is a maturity in years and never reaches the date readers, so "2.5" is 2.5
    // years.
    if (numbers.isNumeric(txt)) {
        oo = safeSingle(txt, numbers);
        return ParseAccepted;
    }
    if (auto date = readDate(txt, locale)) {
        // The base date is read only once the entry turns out to be a date.
        const auto base = readDate(xd, locale);
        if (!base) {
            prompter.tell(QStringLiteral("Invalid Base Date"), PromptIcon::Critical);
            return ParseRejected;
        }
        // A two-digit year read in the wrong century lands before the base.
        if (date->year() < base->year())
            date = date->addYears(100);
        // Actual/365 from the base: 2024-01-01 to 2025-01-01 is 366 days, about 1.0027 years.
        oo = static_cast<double>(base->daysTo(*date)) / 365.0;
        txt = formatDate(*date, detectDateOrder(locale));
        return ParseWasDate;
    }
    // parseFraction has already shown "Invalid Entry" when it rejects, so the user sees that
    // message and then this one.
    if (parseFraction(txt, oo, prompter, locale) == ParseRejected) {
        prompter.tell(QStringLiteral("Invalid Maturity"), PromptIcon::Critical);
        return ParseRejected;
    }
    return ParseAccepted;
}

}  // namespace orb
