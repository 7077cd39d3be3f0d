// SPDX-License-Identifier: MIT
// The treasury calculator's own readings: bond quotes in ticks and coupon dates.
#include "calc/treasury/CouponDates.h"
#include "calc/treasury/QuotedPrice.h"
#include "tests/calc/CalculatorFixture.h"

using namespace orb;
using namespace orb::test;

class TestTreasuryParsing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The same month-first locale as the window tests, so dates read alike.
    void initTestCase() { useMonthFirstLocale(); }

    void quotesWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<double>("tickSize");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tickSizeUsed");
        // Columns: the text, the tick size passed in, the expected price, and the tick size the
        // reading settles on. In 32nds, 98.24 is 98 + 24/32 = 98.75. Colon, apostrophe, star and
        // comma act as the same separator, and outer spaces are dropped.
        QTest::newRow("98.24 in 32nds") << "98.24" << 32.0 << 98.75 << 32.0;
        QTest::newRow("colon") << " 98:24 " << 32.0 << 98.75 << 32.0;
        QTest::newRow("apostrophe") << "98'24" << 32.0 << 98.75 << 32.0;
        QTest::newRow("star") << "98*24" << 32.0 << 98.75 << 32.0;
        QTest::newRow("comma") << "98,24" << 32.0 << 98.75 << 32.0;
        QTest::newRow("no whole part") << ".16" << 32.0 << 0.5 << 32.0;
        QTest::newRow("no ticks") << "98." << 32.0 << 98.0 << 32.0;
        // A lone tick digit is padded as a tens digit: 98.1 in 32nds is 10 ticks, 98 + 10/32 =
        // 98.3125. In hundredths, 98.5 is 50/100. In tenths it stays 5/10, and in eighths it is 98
        // + 5/8 = 98.625.
        QTest::newRow("one digit padded") << "98.1" << 32.0 << 98.3125 << 32.0;
        QTest::newRow("hundredths padded") << "98.5" << 100.0 << 98.5 << 100.0;
        QTest::newRow("tenths not padded") << "98.5" << 10.0 << 98.5 << 10.0;
        QTest::newRow("eighths") << "98.5" << 8.0 << 98.625 << 8.0;
        QTest::newRow("decimal price") << "99" << 32.0 << 99.0 << 32.0;
        // A written-out denominator overrides the tick size passed in. "98-24/32" with 8 gives
        // 98.75 and reports 32, and "98 1/4" reports 4.
        QTest::newRow("ticks written out") << "98-24/32" << 8.0 << 98.75 << 32.0;
        // Half ticks are kept: 98 + 24.5/32 = 98.765625.
        QTest::newRow("half ticks written out") << "98-24.5/32" << 32.0 << 98.765625 << 32.0;
        QTest::newRow("mixed number") << "98 1/4" << 32.0 << 98.25 << 4.0;
        QTest::newRow("fraction only") << "24/32" << 32.0 << 0.75 << 32.0;
    }

    void quotesWithoutAQuestion()
    {
        QFETCH(QString, quote);
        QFETCH(double, tickSize);
        QFETCH(double, price);
        QFETCH(double, tickSizeUsed);
        ScriptedPrompter prompter;
        const auto read = readQuotedPrice(quote, tickSize, prompter);
        QVERIFY(read);
        QCOMPARE(read->price(), price);
        QCOMPARE(read->tickSize, tickSizeUsed);
        // None of these readings may raise a question.
        QCOMPARE(prompter.texts(), QStringList());
    }

    void tooManyTickDigitsAsk_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<double>("tickSize");
        QTest::addColumn<int>("answer");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("question");
        // Answers are stored as ints for the data column and cast back to PromptAnswer in the
        // test.
        const auto yes = int(PromptAnswer::Yes), no = int(PromptAnswer::No);
        // The question offers both readings of 245 ticks: 24.5 thirty-seconds (98 + 24.5/32) or
        // the decimal 98.245.
        const QString q245 = "The number of ticks, 245, exceeds the tick-size,32.  Click YES if you "
                             "mean 98-24.5/32. Click NO if you have entered a decimal so the quote "
                             "is 98.245. Click CANCEL to re-enter";
        QTest::newRow("yes: tenths of ticks") << "98.245" << 32.0 << yes << 98 + 24.5 / 32 << q245;
        QTest::newRow("no: a decimal") << "98.245" << 32.0 << no << 98.245 << q245;
        // 40 ticks exceed 32, so YES reads 4 ticks: 98 + 4/32 = 98.125.
        QTest::newRow("more ticks than a point")
            << "98.40" << 32.0 << yes << 98.125
            << "The number of ticks, 40, exceeds the tick-size,32.  Click YES if you mean 98-4/32. "
               "Click NO if you have entered a decimal so the quote is 98.4. Click CANCEL to re-enter";
        // Three digits in hundredths still ask once, but the wording is not checked (hence the
        // empty question). NO keeps the decimal 98.125.
        QTest::newRow("hundredths, three digits") << "98.125" << 100.0 << no << 98.125 << QString();
    }

    void tooManyTickDigitsAsk()
    {
        QFETCH(QString, quote);
        QFETCH(double, tickSize);
        QFETCH(int, answer);
        QFETCH(double, price);
        QFETCH(QString, question);
        ScriptedPrompter prompter;
        prompter.answer(PromptAnswer(answer));
        const auto read = readQuotedPrice(quote, tickSize, prompter);
        QVERIFY(read);
        // The price is compared within 1e-12 rather than exactly.
        QVERIFY(std::abs(read->price() - price) < 1e-12);
        QCOMPARE(prompter.asked().size(), std::size_t(1));
        QCOMPARE(prompter.last().buttons, PromptButtons::YesNoCancel);
        if (!question.isEmpty())
            QCOMPARE(prompter.last().text, question);
    }

    void cancelStopsAndJunkIsNamed_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QStringList>("texts");
        const QString invalid = "Invalid numeric entry for quoted price";
        // Every row is answered Cancel. The cancelled row gets no price and only the question. The
        // others fail without asking and name the entry as invalid.
        QTest::newRow("cancelled") << "98.245" << QStringList{};
        QTest::newRow("words") << "abc" << QStringList{invalid};
        QTest::newRow("empty") << "" << QStringList{invalid};
        QTest::newRow("letters in the ticks") << "98.2x" << QStringList{invalid};
        QTest::newRow("signed ticks") << "98.-2" << QStringList{invalid};
        // A written-out tick size must be a positive whole number, so 0 and 3.5 are refused.
        QTest::newRow("zero tick size written out") << "98-24/0" << QStringList{invalid};
        QTest::newRow("fractional tick size written out") << "98-24/3.5" << QStringList{invalid};
        QTest::newRow("slash alone") << "/" << QStringList{invalid};
        QTest::newRow("two slashes") << "1/2/3" << QStringList{invalid};
        // Forty tick digits are refused rather than read.
        QTest::newRow("endless ticks") << "98." + QString(40, '1') << QStringList{invalid};
    }

    void cancelStopsAndJunkIsNamed()
    {
        QFETCH(QString, quote);
        QFETCH(QStringList, texts);
        ScriptedPrompter prompter;
        prompter.answer(PromptAnswer::Cancel);
        QVERIFY(!readQuotedPrice(quote, 32, prompter));
        if (texts.isEmpty())
            QCOMPARE(prompter.last().buttons, PromptButtons::YesNoCancel);
        else
            QCOMPARE(prompter.texts(), texts);
    }

    // Columns: today, maturity, coupons a year, and the coupon dates just before and after today.
    // The expected dates step back from maturity by 6, 12 or 3 months.
    void couponDatesEitherSideOfToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("maturity");
        QTest::addColumn<int>("perYear");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("next");
        const QDate jan1(2010, 1, 1);
        QTest::newRow("semi-annual") << jan1 << QDate(2015, 8, 15) << 2 << QDate(2009, 8, 15) << QDate(2010, 2, 15);
        QTest::newRow("annual") << jan1 << QDate(2015, 8, 15) << 1 << QDate(2009, 8, 15) << QDate(2010, 8, 15);
        QTest::newRow("quarterly") << jan1 << QDate(2015, 5, 15) << 4 << QDate(2009, 11, 15) << QDate(2010, 2, 15);
        // A coupon falling on today counts as the last one, not the next.
        QTest::newRow("coupon today is the last")
            << QDate(2010, 2, 15) << QDate(2015, 8, 15) << 2 << QDate(2010, 2, 15) << QDate(2010, 8, 15);
        // For a month-end maturity, February has no 31st, so the last date is the 28th. The next
        // date keeps August's 31st.
        QTest::newRow("month end") << QDate(2010, 3, 10) << QDate(2012, 8, 31) << 2 << QDate(2010, 2, 28)
                                   << QDate(2010, 8, 31);
        // For a Feb 29 maturity, the August date is the 29th. February 2011 is not a leap year, so
        // that coupon falls on the 28th.
        QTest::newRow("leap day maturity")
            << QDate(2011, 1, 10) << QDate(2016, 2, 29) << 2 << QDate(2010, 8, 29) << QDate(2011, 2, 28);
        // Inside the final period, the next coupon is maturity itself.
        QTest::newRow("inside the last period")
            << QDate(2015, 7, 1) << QDate(2015, 8, 15) << 2 << QDate(2015, 2, 15) << QDate(2015, 8, 15);
    }

    void couponDatesEitherSideOfToday()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, maturity);
        QFETCH(int, perYear);
        QFETCH(QDate, last);
        QFETCH(QDate, next);
        const CouponDates dates = couponDates(today, maturity, perYear);
        QCOMPARE(dates.last, last);
        QCOMPARE(dates.next, next);
    }
};

QTEST_MAIN(TestTreasuryParsing)
#include "test_treasury_parsing.moc"
