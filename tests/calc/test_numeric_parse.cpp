// SPDX-License-Identifier: MIT
#include "calc/entry/NumericParse.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"
#include "tests/support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace orb;

namespace {

// Expected refusals: parseFraction answers with "Invalid Entry", parsePriceEntry with "Invalid
// Numeric Entry Encountered".
const QStringList noMessages;
const QStringList invalidEntry{QStringLiteral("Invalid Entry")};
const QStringList invalidNumeric{QStringLiteral("Invalid Numeric Entry Encountered")};

// US English: point decimals and month-first dates.
QLocale us()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
// UK English: point decimals but day-first dates, which separates date order from number format.
QLocale uk()
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}
// German: comma decimals and dotted dates.
QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

}  // namespace

class NumericParseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void safeConversions();
    void textSingleReadsTheBox();

    void fraction_data();
    void fraction();

    void priceEntry_data();
    void priceEntry();

    void cleaning_data();
    void cleaning();

    void dateOrder_data();
    void dateOrder();

    void dates_data();
    void dates();

    void maturity_data();
    void maturity();

    void optionRateCheck_data();
    void optionRateCheck();

    void financialRateCheck_data();
    void financialRateCheck();

    void formats_data();
    void formats();

    void junkNeverCrashesAndAlwaysExplains();
};

// The safe* converters give zero instead of failing: empty, unreadable and out-of-range input all
// return 0.
void NumericParseTest::safeConversions()
{
    const classLocale c(us());
    QCOMPARE(safeSingle(QString(), c), 0.0f);
    QCOMPARE(safeSingle(QStringLiteral("abc"), c), 0.0f);
    QCOMPARE(safeSingle(QStringLiteral("1.5"), c), 1.5f);
    QCOMPARE(safeSingle(QStringLiteral(" -2 "), c), -2.0f);
    QCOMPARE(safeSingle(QStringLiteral("1e39"), c), 0.0f);  // beyond single precision
    QCOMPARE(safeSingle(QStringLiteral("1,5"), classLocale(german())), 1.5f);
    QCOMPARE(safeInteger(QStringLiteral("x"), c), qint16(0));
    // Half-way values round to even: 3.5 gives 4 and 2.5 gives 2.
    QCOMPARE(safeInteger(QStringLiteral("3.5"), c), qint16(4));
    QCOMPARE(safeInteger(QStringLiteral("2.5"), c), qint16(2));
    // 40000 is above the qint16 maximum of 32767, so it gives 0 rather than wrapping.
    QCOMPARE(safeInteger(QStringLiteral("40000"), c), qint16(0));
    QCOMPARE(safeDouble(QVariant(2.5)), 2.5);
    // A null variant and a NaN both give 0.0.
    QCOMPARE(safeDouble(QVariant()), 0.0);
    QCOMPARE(safeDouble(QVariant(std::nan(""))), 0.0);
    QCOMPARE(safeDouble(QStringLiteral("abc"), c), 0.0);
}

// textSingle reads the box's text in the given locale and gives 0 for text it cannot read.
void NumericParseTest::textSingleReadsTheBox()
{
    QLineEdit box(QStringLiteral("2.25"));
    QCOMPARE(textSingle(box, us()), 2.25f);
    box.setText(QStringLiteral("2,25"));
    QCOMPARE(textSingle(box, german()), 2.25f);
    box.setText(QStringLiteral("two"));
    QCOMPARE(textSingle(box, us()), 0.0f);
}

void NumericParseTest::fraction_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    // status 0 means accepted and -1 refused; value is what out must hold after an accepted parse.
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("mixed 1 1/2") << us() << "1 1/2" << 0 << 1.5 << noMessages;
    QTest::newRow("fraction 3/4") << us() << "3/4" << 0 << 0.75 << noMessages;
    // A leading slash means sixteenths: /8 is 8/16 = 0.5.
    QTest::newRow("sixteenths /8") << us() << "/8" << 0 << 0.5 << noMessages;
    // The sixteenths count is rounded first: 12.6 becomes 13, giving 13/16.
    QTest::newRow("sixteenths rounded") << us() << "/12.6" << 0 << 13.0 / 16 << noMessages;
    // Both parts of a fraction are rounded: 1.4/2.6 becomes 1/3.
    QTest::newRow("parts rounded") << us() << "1.4/2.6" << 0 << 1.0 / 3 << noMessages;
    QTest::newRow("number") << us() << " 2.5 " << 0 << 2.5 << noMessages;
    // A lone point, empty text and blanks all read as 0 with no message.
    QTest::newRow("lone point") << us() << "." << 0 << 0.0 << noMessages;
    QTest::newRow("empty") << us() << "" << 0 << 0.0 << noMessages;
    QTest::newRow("blanks") << us() << "   " << 0 << 0.0 << noMessages;
    QTest::newRow("negative mixed") << us() << "-1 1/2" << 0 << -1.5 << noMessages;
    QTest::newRow("comma locale") << german() << "1,5" << 0 << 1.5 << noMessages;
    QTest::newRow("comma locale mixed") << german() << "2 1/4" << 0 << 2.25 << noMessages;
    QTest::newRow("letters") << us() << "abc" << -1 << 0.0 << invalidEntry;
    QTest::newRow("zero denominator") << us() << "3/0" << -1 << 0.0 << invalidEntry;
    // The denominator 0.4 rounds to 0, so this is refused like 3/0.
    QTest::newRow("rounds to zero denominator") << us() << "1 1/0.4" << -1 << 0.0 << invalidEntry;
    QTest::newRow("letter numerator") << us() << "a/2" << -1 << 0.0 << invalidEntry;
    QTest::newRow("letter sixteenths") << us() << "/x" << -1 << 0.0 << invalidEntry;
    QTest::newRow("letter whole") << us() << "x 1/2" << -1 << 0.0 << invalidEntry;
    // Nothing may follow a fraction after a blank.
    QTest::newRow("blank after slash") << us() << "1/2 3" << -1 << 0.0 << invalidEntry;
    QTest::newRow("two slashes") << us() << "1/2/3" << -1 << 0.0 << invalidEntry;
    // In the German locale the point is not the decimal separator, so 1.5 is refused.
    QTest::newRow("point locale in comma locale") << german() << "1.5" << -1 << 0.0 << invalidEntry;
}

void NumericParseTest::fraction()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(double, value);
    QFETCH(QStringList, messages);
    test::ScriptedPrompter prompter;
    // Preset to -99 so a refusal that writes to out is caught.
    double out = -99;
    QCOMPARE(int(parseFraction(text, out, prompter, locale)), status);
    QCOMPARE(prompter.texts(), messages);
    // Read in single precision, as typed values are.
    QCOMPARE(out, status == 0 ? double(float(value)) : -99.0);
    // Refusals must use the critical icon.
    if (!messages.isEmpty())
        QCOMPARE(prompter.last().icon, PromptIcon::Critical);
}

void NumericParseTest::priceEntry_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("value");
    // shown is the text after the call: accepted values are rewritten with four decimals in the
    // locale's format, refused text stays as typed.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");

    // N/A reads as 0.
    QTest::newRow("N/A") << us() << "N/A" << 0 << 0.0 << "0.0000" << noMessages;
    QTest::newRow("parentheses") << us() << "(12.5)" << 0 << -12.5 << "-12.5000" << noMessages;
    // Digits before /32 end in the 32nds: 9916/32 is 99 plus 16/32 = 99.5.
    QTest::newRow("32nds") << us() << "9916/32" << 0 << 99.5 << "99.5000" << noMessages;
    QTest::newRow("negative 32nds") << us() << "-9916/32" << 0 << -99.5 << "-99.5000" << noMessages;
    // Text after a blank is dropped, so 101 3/8 reads as 101.
    QTest::newRow("after blank dropped") << us() << "101 3/8" << 0 << 101.0 << "101.0000" << noMessages;
    // With one or two digits before the slash it is a plain fraction: 1/4 = 0.25 and 12/32 =
    // 0.375.
    QTest::newRow("one-digit numerator") << us() << "1/4" << 0 << 0.25 << "0.2500" << noMessages;
    QTest::newRow("two-digit numerator") << us() << "12/32" << 0 << 0.375 << "0.3750" << noMessages;
    QTest::newRow("sixteenths") << us() << "/8" << 0 << 0.5 << "0.5000" << noMessages;
    QTest::newRow("number") << us() << "12.5" << 0 << 12.5 << "12.5000" << noMessages;
    // A currency sign, or a label ending in a middle dot, is skipped before the number.
    QTest::newRow("currency sign") << us() << "$101.25" << 0 << 101.25 << "101.2500" << noMessages;
    QTest::newRow("after middle dot") << us() << QString::fromUtf8("Px\u00b799.5") << 0 << 99.5 << "99.5000"
                                      << noMessages;
    QTest::newRow("lone point") << us() << "." << 0 << 0.0 << "0.0000" << noMessages;
    // Blanks are accepted as 0, but the text becomes empty rather than 0.0000.
    QTest::newRow("empty") << us() << "  " << 0 << 0.0 << "" << noMessages;
    QTest::newRow("comma locale parentheses") << german() << "(12,5)" << 0 << -12.5 << "-12,5000" << noMessages;
    QTest::newRow("lone dollar") << us() << "$" << -1 << 0.0 << "$" << invalidNumeric;
    QTest::newRow("letters") << us() << "abc" << -1 << 0.0 << "abc" << invalidNumeric;
    QTest::newRow("slash then letter") << us() << "/a" << -1 << 0.0 << "/a" << invalidNumeric;
    QTest::newRow("zero denominator") << us() << "9916/0" << -1 << 0.0 << "9916/0" << invalidNumeric;
    // A dash between the parts is not read as a 32nds separator.
    QTest::newRow("dash as separator") << us() << "101-08" << -1 << 0.0 << "101-08" << invalidNumeric;
    // 1e400 overflows a double and is refused.
    QTest::newRow("overflowing number") << us() << "1e400" << -1 << 0.0 << "1e400" << invalidNumeric;
}

void NumericParseTest::priceEntry()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    test::ScriptedPrompter prompter;
    double out = -99;
    QCOMPARE(int(parsePriceEntry(text, out, prompter, locale)), status);
    QCOMPARE(prompter.texts(), messages);
    // text is rewritten in place, so it is compared with shown after the call.
    QCOMPARE(text, shown);
    QCOMPARE(out, status == 0 ? value : -99.0);
}

void NumericParseTest::cleaning_data()
{
    // cleanNumericText drops letters, currency signs, commas and parentheses around a number,
    // giving status -1 when nothing is left.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("cleaned");
    // Text starting with N/A becomes 0 whatever follows.
    QTest::newRow("N/A first") << "N/A and more" << 0 << "0";
    QTest::newRow("empty") << "" << -1 << "";
    QTest::newRow("junk kept out") << QString::fromUtf8("ab\u00b7$1,234.5x") << 0 << "1234.5";
    QTest::newRow("fraction kept") << "(1 1/2)" << 0 << "1 1/2";
    QTest::newRow("nothing left") << "abc" << -1 << "";
}

void NumericParseTest::cleaning()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, cleaned);
    QCOMPARE(int(cleanNumericText(text)), status);
    QCOMPARE(text, cleaned);

    // stripCommas removes every comma, not only the first.
    QString commas = QStringLiteral("1,234,567");
    stripCommas(commas);
    QCOMPARE(commas, QStringLiteral("1234567"));
}

void NumericParseTest::dateOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("order");
    QTest::newRow("month first") << us() << "mm/dd/yyyy";
    QTest::newRow("day first") << uk() << "dd/mm/yyyy";
    // The German locale, which writes dates with dots, still gives a slash pattern.
    QTest::newRow("day first, dots") << german() << "dd/mm/yyyy";
}

void NumericParseTest::dateOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, order);
    QCOMPARE(detectDateOrder(locale), order);
    // formatDate pads day and month to two digits in the given order: 14 March 2003 is 03/14/2003
    // or 14/03/2003.
    QCOMPARE(formatDate(QDate(2003, 3, 14), order),
             order.startsWith(QLatin1String("mm")) ? QStringLiteral("03/14/2003") : QStringLiteral("14/03/2003"));
}

void NumericParseTest::dates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    // An invalid QDate() means readDate must refuse the text.
    QTest::addColumn<QDate>("date");
    QTest::newRow("month first") << us() << "7/2/2010" << QDate(2010, 7, 2);
    QTest::newRow("day first") << uk() << "7/2/2010" << QDate(2010, 2, 7);
    // 13 cannot be a month, so the US month-first order gives way and 13 is read as the day.
    QTest::newRow("13 cannot be a month") << us() << "13/12/1999" << QDate(1999, 12, 13);
    QTest::newRow("dots") << german() << "13.12.1999" << QDate(1999, 12, 13);
    // ISO year-month-day text is read even under the UK day-first order.
    QTest::newRow("iso") << uk() << "2010-07-02" << QDate(2010, 7, 2);
    // Two-digit years are placed in a century: 10 becomes 2010 and 45 becomes 1945.
    QTest::newRow("two-digit year, this century") << us() << "7/2/10" << QDate(2010, 7, 2);
    QTest::newRow("two-digit year, last century") << us() << "7/2/45" << QDate(1945, 7, 2);
    QTest::newRow("written") << us() << "February 7, 2010" << QDate(2010, 2, 7);
    // February 30 does not exist, so the text is refused rather than rolled over.
    QTest::newRow("no such day") << us() << "2/30/2010" << QDate();
    QTest::newRow("no year") << us() << "1/2" << QDate();
    QTest::newRow("letters") << us() << "abc" << QDate();
    QTest::newRow("three-digit year") << us() << "1/2/123" << QDate();
}

void NumericParseTest::dates()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // readDate returns an optional; value_or(QDate()) turns a refusal into the invalid date the
    // rows expect.
    QCOMPARE(readDate(text, locale).value_or(QDate()), date);
}

void NumericParseTest::maturity_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("txt");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("status");
    // status 1 means the maturity was read as a date, 0 as years, -1 refused; years counts days
    // from base over 365, and rewritten is the text left afterwards.
    QTest::addColumn<double>("years");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<QStringList>("messages");

    // 1 January to 2 July 2010 is 182 days, so 182 / 365 years; the date is rewritten zero-padded
    // in the locale's order.
    QTest::newRow("date, month first") << us() << "7/2/2010"
                                       << "1/1/2010" << 1 << 182.0 / 365 << "07/02/2010" << noMessages;
    QTest::newRow("date, day first") << uk() << "2/7/2010"
                                     << "1/1/2010" << 1 << 182.0 / 365 << "02/07/2010" << noMessages;
    // A date before the base is moved a century later: 2 July 2009 becomes 2 July 2109, counted
    // from the base.
    QTest::newRow("year before base rolls a century")
        << us() << "7/2/2009"
        << "1/1/2010" << 1 << QDate(2010, 1, 1).daysTo(QDate(2109, 7, 2)) / 365.0 << "07/02/2109" << noMessages;
    // A plain number is taken as years and its text is left as typed.
    QTest::newRow("years") << us() << "0.5"
                           << "1/1/2010" << 0 << 0.5 << "0.5" << noMessages;
    QTest::newRow("years, comma locale") << german() << "0,5"
                                         << "1.1.2010" << 0 << 0.5 << "0,5" << noMessages;
    QTest::newRow("fraction") << us() << "1 1/2"
                              << "1/1/2010" << 0 << 1.5 << "1 1/2" << noMessages;
    // An unreadable base gives only its own message.
    QTest::newRow("bad base") << us() << "7/2/2010"
                              << "someday" << -1 << 0.0 << "7/2/2010"
                              << QStringList{QStringLiteral("Invalid Base Date")};
    // Unreadable maturity gives the fraction parser's message, then one naming the maturity.
    QTest::newRow("junk") << us() << "abc"
                          << "1/1/2010" << -1 << 0.0 << "abc"
                          << QStringList{QStringLiteral("Invalid Entry"), QStringLiteral("Invalid Maturity")};
    QTest::newRow("zero denominator") << us() << "1/0"
                                      << "1/1/2010" << -1 << 0.0 << "1/0"
                                      << QStringList{QStringLiteral("Invalid Entry"),
                                                     QStringLiteral("Invalid Maturity")};
}

void NumericParseTest::maturity()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, txt);
    QFETCH(QString, base);
    QFETCH(int, status);
    QFETCH(double, years);
    QFETCH(QString, rewritten);
    QFETCH(QStringList, messages);
    test::ScriptedPrompter prompter;
    // Preset so a refusal that writes to oo is caught.
    double oo = -99;
    QCOMPARE(int(Parse_Date(txt, oo, base, prompter, locale)), status);
    QCOMPARE(prompter.texts(), messages);
    QCOMPARE(txt, rewritten);
    // Accepted values are compared within 1e-6, since day counts over 365 seldom divide exactly.
    if (status == -1)
        QCOMPARE(oo, -99.0);
    else
        QVERIFY(std::fabs(oo - years) < 1e-6);
}

void NumericParseTest::optionRateCheck_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<double>("result");
    // Values of 1 or more prompt a question; Yes divides by 100 and No keeps the value. The
    // question shows the value with at least two decimals and the name in lower case.
    QTest::addColumn<QString>("question");

    QTest::newRow("percentage accepted")
        << 25.0 << "Volatility" << true << 0.25
        << "The volatility you entered is 25.00. Is this a percentage, so that the volatility is 0.25?";
    QTest::newRow("percentage declined") << 25.0 << "Volatility" << false << 25.0
                                         << "The volatility you entered is 25.00. Is this a "
                                            "percentage, so that the volatility is 0.25?";
    // Exactly 1 still asks.
    QTest::newRow("exactly one asks") << 1.0 << "Interest Rate" << true << 0.01
                                      << "The interest rate you entered is 1.00. Is this a "
                                         "percentage, so that the interest rate is 0.01?";
    QTest::newRow("many decimals") << 4.125 << "Rate" << true << 0.04125
                                   << "The rate you entered is 4.125. Is this a percentage, so "
                                      "that the rate is 0.04125?";
    // Below 1 is taken as a fraction already, so nothing is asked.
    QTest::newRow("below one") << 0.25 << "Volatility" << true << 0.25 << "";
    // NaN is left as NaN with no question.
    QTest::newRow("not a number") << std::nan("") << "Volatility" << true << std::nan("") << "";
}

void NumericParseTest::optionRateCheck()
{
    QFETCH(double, value);
    QFETCH(QString, name);
    QFETCH(bool, yes);
    QFETCH(double, result);
    QFETCH(QString, question);
    test::ScriptedPrompter prompter;
    // The answer is scripted before the call that asks.
    prompter.answer(yes ? PromptAnswer::Yes : PromptAnswer::No);
    Check_Rate(value, name, prompter, us());
    // NaN never compares equal, so that row is checked with isnan.
    if (std::isnan(result))
        QVERIFY(std::isnan(value));
    else
        QCOMPARE(value, result);
    if (question.isEmpty()) {
        QVERIFY(prompter.asked().empty());
        return;
    }
    QCOMPARE(prompter.texts(), QStringList{question});
    // The dialog title is the name in lower case.
    QCOMPARE(prompter.last().title, name.toLower());
    QCOMPARE(prompter.last().icon, PromptIcon::Question);
    QCOMPARE(prompter.last().buttons, PromptButtons::YesNo);
}

void NumericParseTest::financialRateCheck_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("name");
    // The two-argument Check_Rate asks nothing and divides values of 1 or more by 100 for rate
    // names, including a longer grid-row name in different case.
    QTest::addColumn<double>("result");
    QTest::newRow("interest") << 5.0 << "Interest Rate" << 0.05;
    QTest::newRow("grid row") << 150.0 << "Interest rate in row 3" << 1.5;
    QTest::newRow("volatility") << 20.0 << "Volatility" << 0.2;
    QTest::newRow("dividend at one") << 1.0 << "Dividend Yield" << 0.01;
    // Maturity is not a rate, so 5 stays 5.
    QTest::newRow("not a rate") << 5.0 << "Maturity" << 5.0;
    QTest::newRow("already a fraction") << 0.5 << "Interest Rate" << 0.5;
}

void NumericParseTest::financialRateCheck()
{
    QFETCH(double, value);
    QFETCH(QString, name);
    QFETCH(double, result);
    Check_Rate(value, name);
    QCOMPARE(value, result);
}

void NumericParseTest::formats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // In patterns # is an optional digit and 0 a required one, so #######0.00## gives two to four
    // decimals: 105.12710963 shows as 105.1271.
    QTest::newRow("optional decimals used") << us() << 105.12710963 << "#######0.00##"
                                            << "105.1271";
    QTest::newRow("required decimals kept") << us() << 2.0 << "####0.00######"
                                            << "2.00";
    // Eight decimal places: e rounds to 2.71828183.
    QTest::newRow("eight decimals") << us() << std::exp(1.0) << "#######0.00######"
                                    << "2.71828183";
    QTest::newRow("leading zero") << us() << 0.25 << "####0.00"
                                  << "0.25";
    // A value that rounds to zero shows no minus sign.
    QTest::newRow("no minus on zero") << us() << -0.00001 << "0.00"
                                      << "0.00";
    QTest::newRow("negative") << us() << -12.5 << "0.0000"
                              << "-12.5000";
    // No grouping separators are added.
    QTest::newRow("no grouping") << us() << 1234567.0 << "#####0"
                                 << "1234567";
    // The German locale writes a comma for the decimal point.
    QTest::newRow("comma locale") << german() << 1.5 << "0.00"
                                  << "1,50";
}

void NumericParseTest::formats()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(formatNumber(value, pattern, locale), text);
}

// Whatever is typed or pasted: each parser either accepts with a finite
// value or refuses with exactly its message, leaving the value alone.
void NumericParseTest::junkNeverCrashesAndAlwaysExplains()
{
    // Pieces mix digits, separators, signs, N/A, an exponent, a currency sign, non-ASCII letters,
    // a tab, an overflowing number and a year, so the joined texts reach many parser paths.
    const QStringList pieces{
        QStringLiteral("1"),         QStringLiteral("99"), QStringLiteral("0"),         QStringLiteral("/"),
        QStringLiteral(" "),         QStringLiteral("."),  QStringLiteral(","),         QStringLiteral("-"),
        QStringLiteral("("),         QStringLiteral(")"),  QStringLiteral("N/A"),       QStringLiteral("e"),
        QStringLiteral("x"),         QStringLiteral("$"),  QString::fromUtf8("\u00b7"), QString::fromUtf8("\u00e9"),
        QString::fromUtf8("\u4e2d"), QStringLiteral("\t"), QStringLiteral("1e400"),     QStringLiteral("2010")};
    // A fixed seed builds the same texts every run, so a failing text can be reproduced.
    QRandomGenerator random(20030314);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        // bounded excludes its upper limit, so each text joins 1 to 8 pieces.
        const int length = random.bounded(1, 9);
        for (int i = 0; i < length; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        // Odd rounds use the US locale, even rounds the German one.
        const QLocale locale = round % 2 ? us() : german();

        test::ScriptedPrompter prompter;
        double value = -99;
        const ParseStatus f = parseFraction(text, value, prompter, locale);
        // QVERIFY2 prints the text that broke the rule.
        QVERIFY2(f == 0 ? std::isfinite(value) && prompter.asked().empty()
                        : value == -99 && prompter.texts() == invalidEntry,
                 qPrintable(text));

        // Clearing the recorded messages checks each parser against its own messages only.
        prompter.clear();
        value = -99;
        QString price = text;
        const ParseStatus p = parsePriceEntry(price, value, prompter, locale);
        // A refused price entry must also leave its text as typed.
        QVERIFY2(p == 0 ? std::isfinite(value) && prompter.asked().empty()
                        : value == -99 && price == text && prompter.texts() == invalidNumeric,
                 qPrintable(text));

        prompter.clear();
        value = -99;
        QString maturity = text;
        const ParseStatus d = Parse_Date(maturity, value, QStringLiteral("1/1/2010"), prompter, locale);
        // Parse_Date accepts with 0 or 1, so any non-negative status must give a finite value; a
        // refusal must leave the value alone and show at least one message, since the count varies
        // with the cause.
        QVERIFY2(d >= 0 ? std::isfinite(value) : value == -99 && !prompter.asked().empty(), qPrintable(text));
    }
}

// QTEST_MAIN supplies main(); the moc include compiles the meta-object code for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(NumericParseTest)
#include "test_numeric_parse.moc"
