// SPDX-License-Identifier: MIT
// The option calculator's controls without pricing: initial values, the
// method rows, the box keys, the Underlying menu, copying and pasting.
#include "calc/option/ui/opcalc.h"
#include "tests/calc/CalculatorFixture.h"

#include <QDate>
#include <QPushButton>
#include <QRadioButton>

using namespace orb;
using namespace orb::test;

namespace {

// Base classes are built before members, so the fixture's prompter and reporter already exist when
// the window takes them. Each test makes its own Window, so no state carries from one test to the
// next.
struct Window : CalculatorFixture {
    opcalc window{prompter, reporter, libraryDirectories()};

    // Boxes are found by object name. Indices 0 to 5 are the parameter boxes, and 6 to 10 are the
    // method rows that shownRows walks.
    QLineEdit* text1(int i) { return box(window, QStringLiteral("Text1_%1").arg(i)); }
    QRadioButton* radio(const char* name) { return control<QRadioButton>(window, QLatin1String(name)); }
    // Clicking the button itself runs the window's toggle handlers, as a user's click would.
    void click(const char* name) { radio(name)->click(); }

    // The captions and texts of the method rows that show, from row 6 down.
    QStringList shownRows()
    {
        // Label i captions box Text1_(6+i), so row 6 pairs with "n" and row 10 with "n4".
        static const char* const labels[] = {"n", "n1", "n2", "n3", "n4"};
        QStringList rows;
        for (int i = 0; i < 5; ++i) {
            // The check is visibility to the window, not isVisible, so a row counts as shown even
            // though the window is never put on screen.
            const bool label = control<QLabel>(window, QLatin1String(labels[i]))->isVisibleTo(&window);
            // A row whose label and box disagree is reported as a mismatch string rather than
            // dropped, so a half-hidden row fails the comparison. A fully shown row reads like
            // "Number of Steps=100".
            if (label != text1(6 + i)->isVisibleTo(&window))
                rows << QStringLiteral("label and box of row %1 differ").arg(6 + i);
            else if (label)
                rows << caption(window, QLatin1String(labels[i])) + '=' + text1(6 + i)->text();
        }
        return rows;
    }
};

}  // namespace

class TestOptionWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dates here are read and written month first, as the xDate check expects MM/dd/yyyy.
    void initTestCase() { useMonthFirstLocale(); }

    void loadsWithTheInitialValues()
    {
        Window w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Option Calculator"));
        // These are boxes 0 to 5 in order. By the captions the Underlying test checks, box 0 is
        // the asset price and box 5 the yield.
        const QStringList expected{"50.00", "0.25", "0.10", "1.00", "50.00", "0.00"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.text1(i)->text(), expected[i]);
        QCOMPARE(box(w.window, "xDate")->text(), QDate::currentDate().toString("MM/dd/yyyy"));
        QVERIFY(w.radio("rcall")->isChecked());
        QVERIFY(w.radio("euro")->isChecked());
        QVERIFY(w.radio("impoff")->isChecked());
        // European is checked at start, and binomial starts checked but disabled.
        QVERIFY(w.radio("bin")->isChecked());
        QVERIFY(!w.radio("bin")->isEnabled());
        QVERIFY(!control<QPushButton>(w.window, "transSig")->isEnabled());
        QCOMPARE(caption(w.window, "price"), QStringLiteral("Calculated Value"));
        QCOMPARE(w.shownRows(), QStringList());
        QVERIFY(control<QAction>(w.window, "u_und_0")->isChecked());
        // The method values sit in the state even while their rows are hidden: 100 steps and 50
        // iterations.
        QCOMPARE(w.window.state().nSteps, 100.0);
        QCOMPARE(w.window.state().maxIter, qint16(50));
        // Loading must not raise any prompt.
        QVERIFY(w.prompter.asked().empty());
    }

    void methodRowsFollowTheChoices_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("rows");
        // Each row gives the buttons clicked, in order, and the rows then expected. Turning
        // implied volatility on adds the Option Price row, which holds 7.00 at start.
        QTest::newRow("European, on") << QStringList{"impon"} << QStringList{"Option Price=7.00"};
        QTest::newRow("binomial, off") << QStringList{"amer"} << QStringList{"Number of Steps=100"};
        QTest::newRow("binomial, on") << QStringList{"amer", "impon"}
                                      << QStringList{"Number of Steps=100", "Option Price=7.00"};
        QTest::newRow("trinomial, on") << QStringList{"amer", "trin", "impon"}
                                       << QStringList{"Number of Steps=100", "Option Price=7.00"};
        QTest::newRow("finite difference, off")
            << QStringList{"amer", "fdif"} << QStringList{"Time Grid=50", "Asset Grid=50", "Maximum Price=100.00"};
        QTest::newRow("finite difference, on") << QStringList{"amer", "fdif", "impon"}
                                               << QStringList{"Time Grid=50", "Asset Grid=50", "Maximum Price=100.00",
                                                              "Step Size=0.001", "Option Price=7.00"};
        QTest::newRow("analytic, off") << QStringList{"amer", "anap"} << QStringList{};
        QTest::newRow("analytic, on") << QStringList{"amer", "anap", "impon"} << QStringList{"Option Price=7.00"};
        // Going back to European with implied volatility off hides every row that finite
        // difference had shown.
        QTest::newRow("back to European, off")
            << QStringList{"amer", "fdif", "impon", "euro", "impoff"} << QStringList{};
    }

    void methodRowsFollowTheChoices()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, rows);
        Window w;
        for (const QString& name : clicks)
            w.click(qPrintable(name));
        QCOMPARE(w.shownRows(), rows);
        // Whatever the clicks, finite difference is enabled exactly when American is checked, and
        // the transfer button exactly when impon is.
        const bool american = w.radio("amer")->isChecked();
        QCOMPARE(w.radio("fdif")->isEnabled(), american);
        QCOMPARE(control<QPushButton>(w.window, "transSig")->isEnabled(), w.radio("impon")->isChecked());
    }

    void escapeRestoresAndEnterStoresWithoutCalculating()
    {
        Window w;
        // A mixed number is accepted: "60 1/2" is stored as 60.5.
        w.text1(0)->setText("60 1/2");
        QTest::keyClick(w.text1(0), Qt::Key_Return);
        QCOMPARE(w.window.state().pr[0], 60.5);
        // Return stores the value, but the price caption keeps its placeholder, showing that
        // nothing was calculated.
        QCOMPARE(caption(w.window, "price"), QStringLiteral("Calculated Value"));
        w.text1(0)->setText("rubbish");
        // Escape drops the typed text and shows the stored value again, with three decimals
        // (60.500) rather than the two of the initial 50.00.
        QTest::keyClick(w.text1(0), Qt::Key_Escape);
        QCOMPARE(w.text1(0)->text(), QStringLiteral("60.500"));
        QCOMPARE(w.window.state().pr[0], 60.5);

        // A rejected entry shows the parser's message and keeps the stored value.
        w.text1(4)->setText("1/0");
        // The keypad Enter key is used here and Return above; the rejected entry below shows that
        // Enter also runs the parser.
        QTest::keyClick(w.text1(4), Qt::Key_Enter);
        QCOMPARE(w.prompter.texts(), QStringList{"Invalid Entry"});
        QCOMPARE(w.window.state().pr[4], 50.0);

        // Method rows carry the method's own values.
        w.click("amer");
        // Under American binomial, row 6 is the step count: 250 reaches nSteps, and Escape shows
        // it back as a whole number.
        w.text1(6)->setText("250");
        QTest::keyClick(w.text1(6), Qt::Key_Return);
        QCOMPARE(w.window.state().nSteps, 250.0);
        w.text1(6)->setText("7");
        QTest::keyClick(w.text1(6), Qt::Key_Escape);
        QCOMPARE(w.text1(6)->text(), QStringLiteral("250"));
    }

    void underlyingSetsTheCaptions_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("yield");
        QTest::newRow("generic") << 0 << "Asset Price"
                                 << "Dividend Yield";
        QTest::newRow("stock") << 1 << "Stock Price"
                               << "Dividend Yield";
        QTest::newRow("index") << 2 << "Index Value"
                               << "Dividend Yield";
        QTest::newRow("currency") << 3 << "Exchange Rate"
                                  << "Foreign Int Rate";
        QTest::newRow("futures") << 4 << "Futures Price"
                                 << "Cost of Carry";
    }

    void underlyingSetsTheCaptions()
    {
        QFETCH(int, item);
        QFETCH(QString, asset);
        QFETCH(QString, yield);
        Window w;
        // Switching to currency first makes the generic row a real change of item, not a repeat of
        // the start.
        trigger(w.window, "u_und_3");
        trigger(w.window, QStringLiteral("u_und_%1").arg(item));
        QCOMPARE(caption(w.window, "aa_0"), asset);
        QCOMPARE(caption(w.window, "aa_5"), yield);
        // The Underlying items act as one exclusive group: only the item triggered last stays
        // checked.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(control<QAction>(w.window, QStringLiteral("u_und_%1").arg(i))->isChecked(), i == item);
    }

    void copyBeforeCalculatingSaysSo()
    {
        Window w;
        // Each copy command before any calculation raises its own message, in the order triggered.
        trigger(w.window, "cppr");
        trigger(w.window, "cpsig");
        QCOMPARE(w.prompter.texts(),
                 QStringList({"You have not calculated the price!", "You have not calculated the implied volatility"}));
        QCOMPARE(w.prompter.last().title, QStringLiteral("Calculator"));
    }

    void copiedParametersPasteBackLeavingTheOptionButtons()
    {
        Window w;
        trigger(w.window, "cpy");
        const QString copied = clipboardText();
        // Eight CRLF-ended lines: the six parameter boxes, the option price 7.00, and a final code
        // of 0.
        QCOMPARE(copied, QStringLiteral("50.00\r\n0.25\r\n0.10\r\n1.00\r\n50.00\r\n0.00\r\n7.00\r\n0\r\n"));

        // Changing the buttons and box 0 after copying shows what a paste restores. Box 0 returns
        // to 50.00, but the 0 code leaves put and American as they were.
        w.click("rput");
        w.click("amer");
        w.text1(0)->setText("1");
        QGuiApplication::clipboard()->setText(copied);
        trigger(w.window, "pste");
        QCOMPARE(w.text1(0)->text(), QStringLiteral("50.00"));
        QVERIFY(w.radio("rput")->isChecked());
        QVERIFY(w.radio("amer")->isChecked());
        QVERIFY(w.prompter.asked().empty());
    }

    void pasteCodeSetsTheOptionButtons_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("style");
        // The last pasted line picks the option: 2 and 3 are American put and call, and 4 and 5
        // are European put and call.
        QTest::newRow("American put") << "2"
                                      << "rput"
                                      << "amer";
        QTest::newRow("American call") << "3"
                                       << "rcall"
                                       << "amer";
        QTest::newRow("European put") << "4"
                                      << "rput"
                                      << "euro";
        QTest::newRow("European call") << "5"
                                       << "rcall"
                                       << "euro";
    }

    void pasteCodeSetsTheOptionButtons()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(QString, style);
        Window w;
        // Starting from put with implied volatility on means the call rows show a change, and the
        // Option Price row is visible to take 3.25.
        w.click("rput");
        w.click("impon");
        // Lines from other programs may end in a bare line feed.
        QGuiApplication::clipboard()->setText("40\n0.3\n0.05\n0.5\n45\n0.01\n3.25\n" + code + "\n");
        trigger(w.window, "pste");
        QVERIFY(w.radio(qPrintable(kind))->isChecked());
        QVERIFY(w.radio(qPrintable(style))->isChecked());
        QCOMPARE(w.text1(4)->text(), QStringLiteral("45"));
        // The seventh pasted line, 3.25, becomes the option price in both the state and its row.
        QCOMPARE(w.window.state().optionPrice, 3.25);
        QVERIFY(w.shownRows().contains("Option Price=3.25"));
    }

    void aShortPasteChangesNothing()
    {
        Window w;
        // Three lines are too few for a paste. The message comes under its own title, and box 0
        // keeps 50.00.
        QGuiApplication::clipboard()->setText("1\r\n2\r\n3");
        trigger(w.window, "pste");
        QCOMPARE(w.prompter.texts(), QStringList{"Cannot paste parameters"});
        QCOMPARE(w.prompter.last().title, QStringLiteral("Paste Error"));
        QCOMPARE(w.text1(0)->text(), QStringLiteral("50.00"));
    }
};

QTEST_MAIN(TestOptionWindow)
#include "test_option_window.moc"
