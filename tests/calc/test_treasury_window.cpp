// SPDX-License-Identifier: MIT
// The treasury calculator through the built treasury library: the worked
// examples, day counts and coupon dates, the menus, copies, the missing
// library and bad input.
#include "calc/treasury/DaysDrag.h"
#include "calc/treasury/ui/TCalc1.h"
#include "common/numeric/NumberFormat.h"
#include "tests/calc/CalculatorFixture.h"

#include <QDate>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace orb;
using namespace orb::test;

namespace {

struct Window : CalculatorFixture {
    // The default searches the built library's directories. A test can pass others, as the
    // missing-library test passes an empty one.
    explicit Window(QStringList directories = libraryDirectories())
        : window(prompter, reporter, std::move(directories))
    {
    }
    TCalc1 window;

    // TBText boxes 0 to 2 are the bill's discount, days and face. Boxes 3 to 9 are the bond's
    // quote, days to maturity, face, coupon, days from last, days to next and tick size, as the
    // messages in badInputChangesNothing name them.
    QLineEdit* tb(int i) { return box(window, QStringLiteral("TBText_%1").arg(i)); }
    void press(const char* name) { control<QPushButton>(window, QLatin1String(name))->click(); }
    // Reading a caption as a number lets checks allow a tolerance.
    double shown(const char* name) { return caption(window, QLatin1String(name)).toDouble(); }
    QStringList results()
    {
        QStringList texts;
        // The seven result captions, bill first, then bond. Tests compare them before and after a
        // press to show that nothing changed.
        for (const char* name : {"TBPrice", "TBYTM", "TBYield", "TBndPrice", "TBNDYTM_0", "TBNDYTM_1", "TBndAI"})
            texts << caption(window, QLatin1String(name));
        return texts;
    }
};

}  // namespace

class TestTreasuryWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMonthFirstLocale(); }

    void loadsWithTheInitialValues()
    {
        Window w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Treasury Calculator"));
        // The ten initial texts, in TBText order.
        const QStringList expected{"4.10", "91", "100", "100.23", "1182", "100", "3.475", "94", "87", "32"};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(w.tb(i)->text(), expected[i]);
        const QDate today = QDate::currentDate();
        QCOMPARE(box(w.window, "tdy")->text(), today.toString("MM/dd/yyyy"));
        // The future date starts 182 days after today.
        QCOMPARE(box(w.window, "fdy")->text(), today.addDays(182).toString("MM/dd/yyyy"));
        // 365 compounding and 2 coupons a year go with the checked items: the first of the
        // compounding menu and the second of the coupon menu.
        QCOMPARE(w.window.compounding(), 365.0);
        QCOMPARE(w.window.couponFreq(), qint16(2));
        QVERIFY(control<QAction>(w.window, "mcfreq_0")->isChecked());
        QVERIFY(control<QAction>(w.window, "m_cpfreq_1")->isChecked());
    }

    void theBillAtItsInitialValues()
    {
        Window w;
        w.press("TBOK");
        QVERIFY2(w.prompter.asked().empty(), qPrintable(w.prompter.texts().join('|')));
        // Bank discount price: 100 × (1 − 0.041 × 91/360) = 100 × (1 − 0.0103639) = 98.9636.
        const double d = 4.1f / 100.0, days = 91, price = 100 * (1 - d * days / 360);
        QCOMPARE(caption(w.window, "TBPrice"), formatNumber(price, u"#####00.00##"));
        QCOMPARE(caption(w.window, "TBPrice"), QStringLiteral("98.9636"));
        // Bond-equivalent yield 365d / (360 − d × days): 36500 × 0.041 / 356.269 ≈ 4.2005.
        QVERIFY(std::abs(w.shown("TBYTM") - 100 * 365 * d / (360 - d * days)) < 1e-4);
        // TBYield is expected to be the daily-compounded rate that grows the price to 100 over 91
        // days.
        const double daily = 365 * (std::pow(100 / price, 1 / days) - 1);
        QVERIFY2(std::abs(w.shown("TBYield") - 100 * daily) < 2e-4, qPrintable(caption(w.window, "TBYield")));
        QCOMPARE(w.window.tsyRec(0).kind, qint16(ORBBDT_KIND_BILL));

        // The value copy puts price and yield on CRLF-ended lines, each in its own format. The
        // parameter copy returns the three bill boxes.
        trigger(w.window, "tbillvalyld");
        QCOMPARE(clipboardText(),
                 formatNumber(w.window.tsyRec(0).price, u"#####00.000##") + "\r\n"
                     + formatNumber(w.window.tsyRec(0).yield, u"####0.00######") + "\r\n");
        trigger(w.window, "tbillparm");
        QCOMPARE(clipboardText(), QStringLiteral("4.10\r\n91\r\n100\r\n"));
    }

    void theBondQuotedAt98_24In32nds()
    {
        Window w;
        // In 32nds, 98.24 is 98.75. The record keeps the parts: 98 whole points and 24 ticks of
        // 32.
        w.tb(3)->setText("98.24");
        w.press("TbndOK");
        QVERIFY2(w.prompter.asked().empty(), qPrintable(w.prompter.texts().join('|')));
        QCOMPARE(caption(w.window, "TBndPrice"), QStringLiteral("98.75"));
        const OrbTreasuryRecord& r = w.window.tsyRec(1);
        QCOMPARE(r.wholePoints, 98.0f);
        QCOMPARE(r.ticks, 24.0f);
        QCOMPARE(r.tickSize, 32.0f);
        QCOMPARE(r.couponsPerYear, 2.0f);
        QVERIFY(r.yield > 0);
        // TBNDYTM_0 shows the record's yield as a percent.
        QVERIFY(std::abs(w.shown("TBNDYTM_0") - r.yield * 100) < 1e-4);
        QVERIFY(w.shown("TBndAI") > 0);

        trigger(w.window, "tbndval");
        QCOMPARE(clipboardText(), QStringLiteral("98.750\r\n"));
        trigger(w.window, "tbndpar");
        // The parameter copy returns boxes 3 to 9 as typed, the quote included, not the parsed
        // price.
        QCOMPARE(clipboardText(), QStringLiteral("98.24\r\n1182\r\n100\r\n3.475\r\n94\r\n87\r\n32\r\n"));
    }

    void theYieldIsConvertedToTheChosenCompounding()
    {
        Window w;
        // Item 4 sets compounding to 2, the same as the coupon frequency, so the converted yield
        // matches the bond's own yield.
        trigger(w.window, "mcfreq_4");
        QCOMPARE(w.window.compounding(), 2.0);
        w.press("TbndOK");
        QCOMPARE(caption(w.window, "TBNDYTM_1"), caption(w.window, "TBNDYTM_0"));

        trigger(w.window, "mcfreq_6");
        // Item 6 sets −1, and the converted yield is 2 ln(1 + y/2). Only one compounding item
        // stays checked.
        QCOMPARE(w.window.compounding(), -1.0);
        QVERIFY(!control<QAction>(w.window, "mcfreq_4")->isChecked());
        w.press("TbndOK");
        const double y = w.window.tsyRec(1).yield;
        QCOMPARE(caption(w.window, "TBNDYTM_1"), formatNumber(2 * std::log(1 + y / 2) * 100, u"###0.0000"));

        // Coupon item 2 sets four coupons a year, which reaches the record at the next
        // calculation.
        trigger(w.window, "m_cpfreq_2");
        QCOMPARE(w.window.couponFreq(), qint16(4));
        w.press("TbndOK");
        QCOMPARE(w.window.tsyRec(1).couponsPerYear, 4.0f);
    }

    void aQuoteAnsweredWithNoBecomesADecimalAndCancelComputesNothing()
    {
        Window w;
        // Answering NO keeps 98.245 as a decimal, and the tick-size box then shows 1000.
        w.tb(3)->setText("98.245");
        w.prompter.answer(PromptAnswer::No);
        w.press("TbndOK");
        QCOMPARE(w.prompter.last().buttons, PromptButtons::YesNoCancel);
        QCOMPARE(caption(w.window, "TBndPrice"), QStringLiteral("98.245"));
        QCOMPARE(w.tb(9)->text(), QStringLiteral("1000"));

        // With Cancel the press computes nothing: the results stay as before and the tick size is
        // not rewritten.
        const QStringList before = w.results();
        w.tb(3)->setText("97.245");
        w.tb(9)->setText("32");
        w.prompter.answer(PromptAnswer::Cancel);
        w.press("TbndOK");
        QCOMPARE(w.results(), before);
        QCOMPARE(w.tb(9)->text(), QStringLiteral("32"));
    }

    void noYieldShowsNA()
    {
        Window w;
        // A quote of 900 with no coupon and 30 days leaves no yield. Both yield captions show N/A,
        // while the price is still shown.
        w.tb(3)->setText("900");
        w.tb(6)->setText("0");
        w.tb(4)->setText("30");
        w.press("TbndOK");
        QCOMPARE(w.prompter.texts(),
                 QStringList{"Unable to find a yield; please check the quote, "
                             "coupon, and dates you entered"});
        QCOMPARE(w.prompter.last().title, QStringLiteral("T-Bond Calculator"));
        QCOMPARE(caption(w.window, "TBNDYTM_0"), QStringLiteral("N/A"));
        QCOMPARE(caption(w.window, "TBNDYTM_1"), QStringLiteral("N/A"));
        QCOMPARE(caption(w.window, "TBndPrice"), QStringLiteral("900.00"));
    }

    // A strip quoted above par has a yield below zero; the library's status,
    // not the sign, says whether there is one. 100 / (1 + y/2)^2 = 101 gives
    // y = -0.9926%, and daily compounding (G^(1/365) - 1) 365 = -0.9950%.
    void aNegativeYieldIsAYield()
    {
        Window w;
        // Boxes 3, 4, 6, 7 and 8: a quote of 101, 365 days to maturity, no coupon, and zero days
        // either side of a coupon.
        for (const auto& [box, text] : {std::pair{3, "101"}, {4, "365"}, {6, "0"}, {7, "0"}, {8, "0"}})
            w.tb(box)->setText(QLatin1String(text));
        w.press("TbndOK");
        QVERIFY2(w.prompter.asked().empty(), qPrintable(w.prompter.texts().join(" / ")));
        QCOMPARE(caption(w.window, "TBndPrice"), QStringLiteral("101.00"));
        QVERIFY(std::abs(w.shown("TBNDYTM_0") - -0.9926) < 1e-4);
        QVERIFY(std::abs(w.shown("TBNDYTM_1") - -0.9950) < 1e-4);
    }

    void dayCounts_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("future");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // 1/1/2010 to 4/2/2010 is 30 + 28 + 31 + 2 = 91 days. Empty or blank dates share one
        // message. An unreadable date names which one, under another title.
        QTest::newRow("91 days") << "1/1/2010"
                                 << "4/2/2010" << QString() << QString();
        QTest::newRow("no current date") << ""
                                         << "4/2/2010"
                                         << "Please enter both dates"
                                         << "Bond Portfolio Management";
        QTest::newRow("no future date") << "1/1/2010"
                                        << "  "
                                        << "Please enter both dates"
                                        << "Bond Portfolio Management";
        // 13/13/2010 is not a date when read month first.
        QTest::newRow("current not a date") << "13/13/2010"
                                            << "4/2/2010"
                                            << "Invalid Today's Date"
                                            << "Date Calculator";
        QTest::newRow("future not a date") << "1/1/2010"
                                           << "soon"
                                           << "Invalid Future Date"
                                           << "Date Calculator";
    }

    void dayCounts()
    {
        QFETCH(QString, current);
        QFETCH(QString, future);
        QFETCH(QString, message);
        QFETCH(QString, title);
        Window w;
        box(w.window, "tdy")->setText(current);
        box(w.window, "fdy")->setText(future);
        w.press("dateok");
        if (message.isEmpty()) {
            QCOMPARE(caption(w.window, "lblDays"), QStringLiteral("91"));
            return;
        }
        QCOMPARE(w.prompter.texts(), QStringList{message});
        QCOMPARE(w.prompter.last().title, title);
        // On any error, the day-count caption stays empty.
        QCOMPARE(caption(w.window, "lblDays"), QString());
    }

    void bondDatesFillTheBondsDays()
    {
        Window w;
        box(w.window, "tdy")->setText("1/1/2010");
        box(w.window, "fdy")->setText("8/15/2015");
        w.press("tbdates");
        // Days from last is 139 (Aug 15 2009 to Jan 1 2010), and days to next is 45 (to Feb 15
        // 2010): the semi-annual coupons either side of today.
        QCOMPARE(w.tb(4)->text(), QString::number(QDate(2010, 1, 1).daysTo(QDate(2015, 8, 15))));
        QCOMPARE(w.tb(7)->text(), QStringLiteral("139"));
        QCOMPARE(w.tb(8)->text(), QStringLiteral("45"));
        QVERIFY(!w.prompter.busy());

        // An unreadable future date raises its message and leaves the bond boxes as they were.
        box(w.window, "fdy")->setText("never");
        w.tb(7)->setText("1");
        w.press("tbdates");
        QCOMPARE(w.prompter.texts(), QStringList{"Invalid Future Date"});
        QCOMPARE(w.tb(7)->text(), QStringLiteral("1"));
    }

    void theDayCountDropsOntoAnInputBox()
    {
        Window w;
        box(w.window, "tdy")->setText("1/1/2010");
        box(w.window, "fdy")->setText("4/2/2010");
        w.press("dateok");
        // The mime data carries the day count shown, 91. The box accepts the drag, and the drop
        // replaces the 30 set just before it, so the change is visible.
        const std::unique_ptr<QMimeData> data(daysMimeData(caption(w.window, "lblDays")));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.tb(1), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        w.tb(1)->setText("30");
        QCoreApplication::sendEvent(w.tb(1), &drop);
        QCOMPARE(w.tb(1)->text(), QStringLiteral("91"));
    }

    void aMissingLibraryIsOfferedForDownload()
    {
        // Only an empty temporary directory is searched, so the library is not found. Answering No
        // to the download brings a second message, and the bill price stays empty.
        QTemporaryDir empty;
        Window w({empty.path()});
        w.prompter.answer(PromptAnswer::No);
        w.press("TBOK");
        QCOMPARE(w.prompter.texts(),
                 QStringList({"A required file, liborbbdt.so, could not be located.  Do you want to "
                              "download it from the internet?",
                              "The file liborbbdt.so is necessary.  Please download it from the "
                              "Help menu of this module"}));
        QCOMPARE(caption(w.window, "TBPrice"), QString());
    }

    // Any text in any input: a message naming it, and the results as they were.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("discount") << 0 << "abc"
                                  << "Invalid numeric entry for discount";
        QTest::newRow("bill days") << 1 << ""
                                   << "Invalid numeric entry for days to maturity";
        // 1e39 lies beyond a float's largest value, and "1/2" is refused for days.
        QTest::newRow("bill face") << 2 << "1e39"
                                   << "Invalid numeric entry for face value";
        QTest::newRow("quote") << 3 << "ninety"
                               << "Invalid numeric entry for quoted price";
        QTest::newRow("bond days") << 4 << "1/2"
                                   << "Invalid numeric entry for days to maturity";
        QTest::newRow("bond face") << 5 << "nan"
                                   << "Invalid numeric entry for face value";
        QTest::newRow("coupon") << 6 << "abc"
                                << "Invalid numeric entry for coupon";
        QTest::newRow("days from last") << 7 << "-"
                                        << "Invalid numeric entry for days from last";
        QTest::newRow("days to next") << 8 << "inf"
                                      << "Invalid numeric entry for days to next";
        // The tick size must be a positive whole number, so 0 and 32.5 fail.
        QTest::newRow("no tick size") << 9 << "0"
                                      << "Invalid numeric entry for tick size";
        QTest::newRow("part of a tick") << 9 << "32.5"
                                        << "Invalid numeric entry for tick size";
        // A −999 quote raises no message yet changes nothing. Negative bill days and bond face are
        // refused with the library's own text, marked "*".
        QTest::newRow("no quote") << 3 << "-999" << QString();
        QTest::newRow("bill refused") << 1 << "-91"
                                      << "*";
        QTest::newRow("bond refused") << 5 << "-100"
                                      << "*";
    }

    void badInputChangesNothing()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Window w;
        // Both calculations run first so there are results to keep. Clearing the prompter leaves
        // only the bad entry's messages to compare.
        w.press("TBOK");
        w.press("TbndOK");
        const QStringList before = w.results();
        w.prompter.clear();
        w.tb(index)->setText(text);
        // Boxes 0 to 2 belong to the bill, and the rest to the bond.
        w.press(index <= 2 ? "TBOK" : "TbndOK");
        if (message.isEmpty())
            QVERIFY(w.prompter.asked().empty());
        else if (message == "*")  // the library's own words
            QCOMPARE(w.prompter.asked().size(), std::size_t(1));
        else
            QCOMPARE(w.prompter.texts(), QStringList{message});
        QCOMPARE(w.results(), before);
    }
};

QTEST_MAIN(TestTreasuryWindow)
#include "test_treasury_window.moc"
