// SPDX-License-Identifier: MIT
#include "calc/financial/ui/calcs.h"
#include "common/ErrorReport.h"
#include "tests/support/NoDownload.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

using namespace orb;

namespace {

// The US locale reads dates month first; the UK locale reads them day first.
QLocale us()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
QLocale uk()
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// The window under test with its controls looked up by name.
struct FinancialWindow {
    // prompter, downloads and reporter are declared before window, so they are built first and
    // still exist when window is constructed with them.
    explicit FinancialWindow(const QLocale& locale = us())
        : window(prompter, reporter, locale)
    {
    }

    // qFatal stops the whole run at once with the missing name, instead of letting a null pointer
    // fail later.
    template<class T = QWidget>
    T* control(const QString& name)
    {
        auto* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void click(const QString& name) { control<QPushButton>(name)->click(); }
    void type(const QString& box, const QString& text) { control<QLineEdit>(box)->setText(text); }
    QString label(const QString& name) { return control<QLabel>(name)->text(); }
    void check(const QString& name) { control<QRadioButton>(name)->setChecked(true); }

    // Keys by their captions, separated by blanks.
    void press(const QString& keys)
    {
        // Captions missing from this map become "Number_" plus the caption, so "7" clicks
        // Number_7. The operators are numbered buttons.
        static const QHash<QString, QString> names{{"/", "Operator_0"}, {"+", "Operator_1"},   {"X", "Operator_2"},
                                                   {"-", "Operator_3"}, {"=", "Operator_4"},   {"%", "Percent"},
                                                   {".", "bDecimal"},   {"CE", "CancelEntry"}, {"C", "Cancel"}};
        for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            click(names.value(key, QStringLiteral("Number_") + key));
    }

    QTableWidget* grid() { return control<QTableWidget>(QStringLiteral("Grid1")); }
    void setCell(int row, int column, const QString& text) { grid()->setItem(row, column, new QTableWidgetItem(text)); }
    // An untouched cell has no item, so it reads as empty text.
    QString cell(int row, int column)
    {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }

    test::ScriptedPrompter prompter;
    test::NoDownload downloads;
    ErrorReporter reporter{prompter, downloads};
    calcs window;
};

// This builds the label text with exactly seven decimals; rateQuotes then trims trailing zeros.
QString rate(double value)
{
    return QStringLiteral("Interest Rate: ") + QString::number(value, 'f', 7);
}

}  // namespace

class FinancialTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsCleared();

    void keypad_data();
    void keypad();
    void keypadCopyAndPaste();

    void presentValue_data();
    void presentValue();
    void gridIsTypedInto();
    void gridCopiesAndPastes();

    void logs_data();
    void logs();

    void rateQuotes_data();
    void rateQuotes();
    void quoteTypeRelabels();

    void dateToMaturity_data();
    void dateToMaturity();

    void dateFinder_data();
    void dateFinder();
    void transferAndCopyNeedAFoundDate();

    void simpleShowsTheKeypadAlone();
    void aFailingPanelLeavesTheOthers();
};

// The fresh window shows the readout "0.", an empty maturity caption, the year 2003 and all four
// pickers at their first item. The first weekday is Sunday and the twelfth month is December.
void FinancialTest::startsCleared()
{
    FinancialWindow w;
    QCOMPARE(w.window.windowTitle(), QStringLiteral("ORB Calculators"));
    QCOMPARE(w.label(QStringLiteral("Readout")), QStringLiteral("0."));
    QCOMPARE(w.label(QStringLiteral("matlab")), QStringLiteral("Maturity:"));
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("tDate"))->text(), QStringLiteral("2003"));
    QCOMPARE(w.grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Amount"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.control<QComboBox>(QStringLiteral("Combo1_%1").arg(i))->currentIndex(), 0);
    QCOMPARE(w.control<QComboBox>(QStringLiteral("Combo1_3"))->itemText(11), QStringLiteral("December"));
    QCOMPARE(w.control<QComboBox>(QStringLiteral("Combo1_0"))->itemText(0), QStringLiteral("Sunday"));
}

// Each row gives the keys pressed, the readout expected afterwards and any messages shown.
void FinancialTest::keypad_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList byZero{QStringLiteral("Can't divide by zero")};

    QTest::newRow("nothing pressed") << ""
                                     << "0." << none;
    QTest::newRow("typed number shows its point") << "7"
                                                  << "7." << none;
    QTest::newRow("leading zeros replaced") << "0 0 7"
                                            << "7." << none;
    // A second point is ignored, so ". . 5" reads 0.5.
    QTest::newRow("point once") << ". . 5"
                                << "0.5" << none;
    QTest::newRow("add") << "2 + 3 ="
                         << "5" << none;
    QTest::newRow("divide by zero") << "7 / 0 ="
                                    << "0." << byZero;
    // After the division-by-zero message, the operands 7 and / are kept, so "2 =" gives 7 / 2 =
    // 3.5.
    QTest::newRow("operands kept after divide by zero") << "7 / 0 = 2 ="
                                                        << "3.5" << byZero;
    // % turns the current entry into a fraction, 10 % to 0.1, and = then completes 50 X 0.1 = 5.
    QTest::newRow("percent shows") << "5 0 X 1 0 %"
                                   << "0.1" << none;
    QTest::newRow("percent completes") << "5 0 X 1 0 % ="
                                       << "5" << none;
    QTest::newRow("percent alone") << "1 0 %"
                                   << "0.1" << none;
    QTest::newRow("decimals") << "1 . 5 + . 2 5 ="
                              << "1.75" << none;
    QTest::newRow("negative first") << "- 3 X 2 ="
                                    << "-6" << none;
    QTest::newRow("negative second") << "2 X - 3 ="
                                     << "-6" << none;
    QTest::newRow("minus a negative") << "9 - - 3 ="
                                      << "12" << none;
    // A minus right after an operator starts a negative entry, shown as "-0.". That is why "9 - -
    // 3" is 9 - (-3) = 12.
    QTest::newRow("sign shown") << "4 X -"
                                << "-0." << none;
    // Operations run left to right without precedence: (2 + 3) X 4 = 20.
    QTest::newRow("chain") << "2 + 3 X 4 ="
                           << "20" << none;
    QTest::newRow("continue from result") << "2 + 3 = + 1 ="
                                          << "6" << none;
    QTest::newRow("new number after result") << "2 + 3 = 4 ="
                                             << "4" << none;
    QTest::newRow("operator twice replaces") << "2 + X 3 ="
                                             << "6" << none;
    QTest::newRow("clear entry") << "1 2 CE 3 + 4 ="
                                 << "7" << none;
    QTest::newRow("cleared entry is zero") << "5 + CE ="
                                           << "5" << none;
    // After CE the minus starts a negative entry, so the result is 5 + (-2) = 3.
    QTest::newRow("sign after clear entry") << "5 + 3 CE - 2 ="
                                            << "3" << none;
    QTest::newRow("clear") << "1 2 + 3 C"
                           << "0." << none;
    QTest::newRow("clear forgets") << "1 2 + 3 C 4 ="
                                   << "4" << none;
    // Thirds show 15 significant digits.
    QTest::newRow("thirds") << "1 / 3 ="
                            << "0.333333333333333" << none;
}

void FinancialTest::keypad()
{
    QFETCH(QString, keys);
    QFETCH(QString, readout);
    QFETCH(QStringList, messages);
    FinancialWindow w;
    w.press(keys);
    QCOMPARE(w.label(QStringLiteral("Readout")), readout);
    QCOMPARE(w.prompter.texts(), messages);
    // Every message the keypad raises is titled "Calculator" with the exclamation icon.
    for (const auto& request : w.prompter.asked()) {
        QCOMPARE(request.title, QStringLiteral("Calculator"));
        QCOMPARE(request.icon, PromptIcon::Exclamation);
    }
}

void FinancialTest::keypadCopyAndPaste()
{
    FinancialWindow w;
    w.press(QStringLiteral("4 2"));
    w.click(QStringLiteral("cpy"));
    // The copied text keeps the readout's trailing point.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42."));

    // The paste is expected to drop the blanks and the thousands separator, giving 1234.5.
    QApplication::clipboard()->setText(QStringLiteral(" 1,234.5 "));
    w.click(QStringLiteral("pst"));
    QCOMPARE(w.label(QStringLiteral("Readout")), QStringLiteral("1234.5"));
    w.press(QStringLiteral("X 2 ="));
    QCOMPARE(w.label(QStringLiteral("Readout")), QStringLiteral("2469"));

    // A paste that is not a number gives "Invalid number" and leaves the readout at 2469.
    QApplication::clipboard()->setText(QStringLiteral("twelve"));
    w.click(QStringLiteral("pst"));
    QCOMPARE(w.prompter.texts(), QStringList{QStringLiteral("Invalid number")});
    QCOMPARE(w.label(QStringLiteral("Readout")), QStringLiteral("2469"));
}

void FinancialTest::presentValue_data()
{
    QTest::addColumn<QList<QStringList>>("rows");  // time, yield, amount
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList nonNumeric{QStringLiteral("Non-numeric entry in table")};

    // A yield of 5 and one of 0.05 both mean five percent: 100 x e^(-0.05 x 1) = 95.122942. With
    // two flows, 95.122942 + 100 x e^(-0.1) = 185.606684; the blank row between them is skipped.
    QTest::newRow("yield in percent") << QList<QStringList>{{"1", "5", "100"}} << "95.122942" << none;
    QTest::newRow("yield as fraction") << QList<QStringList>{{"1", "0.05", "100"}} << "95.122942" << none;
    QTest::newRow("two flows, gap between")
        << QList<QStringList>{{"1", "5", "100"}, {"", "", ""}, {"2", "0.05", "100"}} << "185.606684" << none;
    QTest::newRow("empty table") << QList<QStringList>{} << "0.00" << none;
    QTest::newRow("letters") << QList<QStringList>{{"1", "5", "abc"}} << "" << nonNumeric;
    // A row with only some cells filled counts as non-numeric, but a fully blank row does not.
    QTest::newRow("half-filled row") << QList<QStringList>{{"", "5", "100"}} << "" << nonNumeric;
    // Time -1e300 at yield 0.5 makes the discount exponent far too large for a double, so the
    // overflow message is expected.
    QTest::newRow("overflow") << QList<QStringList>{{"-1e300", "0.5", "100"}} << ""
                              << QStringList{QStringLiteral("The result is too large to show")};
}

void FinancialTest::presentValue()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    FinancialWindow w;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            w.setCell(r, c, rows[r][c]);
    w.click(QStringLiteral("pvcalc"));
    QCOMPARE(w.prompter.texts(), messages);
    QCOMPARE(w.label(QStringLiteral("pvlab")), shown);
    if (!messages.isEmpty())
        QCOMPARE(w.prompter.last().title, QStringLiteral("Calculator"));
    // The copy button puts the exact label text on the clipboard, which is empty after a failure.
    w.click(QStringLiteral("pvcpy"));
    QCOMPARE(QApplication::clipboard()->text(), shown);
}

void FinancialTest::gridIsTypedInto()
{
    FinancialWindow w;
    QTableWidget* grid = w.grid();
    const auto typeInto = [&](int row, int column, const QString& keys) {
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, keys);
        QTest::keyClick(grid, Qt::Key_Return);
    };
    // Typing 55, a Backspace and Return leave 5 in the yield cell, so the row is 1, 5, 100 and
    // gives 95.122942.
    typeInto(0, 0, QStringLiteral("1"));
    typeInto(0, 1, QStringLiteral("55"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Return);
    typeInto(0, 2, QStringLiteral("100"));
    QCOMPARE(w.cell(0, 1), QStringLiteral("5"));
    w.click(QStringLiteral("pvcalc"));
    QCOMPARE(w.label(QStringLiteral("pvlab")), QStringLiteral("95.122942"));

    // Escape brings back what the cell held before typing.
    grid->setCurrentCell(0, 2);
    // Typing into a cell that holds 100 appends to it, giving 10099, until Escape brings back 100.
    QTest::keyClicks(grid, QStringLiteral("99"));
    QCOMPARE(w.cell(0, 2), QStringLiteral("10099"));
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(w.cell(0, 2), QStringLiteral("100"));

    // Enter refuses text that is not a number and restores the cell.
    QTest::keyClicks(grid, QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_Return);
    // A bad entry in the grid is titled "Error", unlike the "Calculator" titles of the other
    // panels.
    QCOMPARE(w.prompter.texts(), QStringList{QStringLiteral("Non-Numeric Data Entry")});
    QCOMPARE(w.prompter.last().title, QStringLiteral("Error"));
    QCOMPARE(w.cell(0, 2), QStringLiteral("100"));

    // An emptied cell is kept without a message.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Backspace);
    // The three Backspaces empty "100", and the fourth has nothing left to remove. Return then
    // keeps the empty cell without another message.
    QTest::keyClick(grid, Qt::Key_Backspace);  // nothing left to remove
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(w.cell(0, 2), QString());
    QCOMPARE(w.prompter.texts().size(), 1);

    // clrPV empties both the grid and the result label.
    w.click(QStringLiteral("clrPV"));
    QCOMPARE(w.cell(0, 0), QString());
    QCOMPARE(w.label(QStringLiteral("pvlab")), QString());
}

void FinancialTest::gridCopiesAndPastes()
{
    FinancialWindow w;
    QTableWidget* grid = w.grid();
    w.setCell(0, 0, QStringLiteral("1"));
    w.setCell(0, 1, QStringLiteral("5"));
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Copying a range joins its cells with tabs.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t5"));

    grid->clearSelection();
    grid->setCurrentCell(1, 0);
    // The pasted line ends in CRLF and holds a thousands separator, yet fills row 1 with 2, 5 and
    // 1000. Setting row 0's amount to 0 leaves only 1000 x e^(-0.1) = 904.837418.
    QApplication::clipboard()->setText(QStringLiteral("2\t5\t1,000\r\n"));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.cell(1, 2), QStringLiteral("1000"));
    w.setCell(0, 2, QStringLiteral("0"));
    w.click(QStringLiteral("pvcalc"));
    QCOMPARE(w.label(QStringLiteral("pvlab")), QStringLiteral("904.837418"));
    QVERIFY(w.prompter.asked().empty());
}

void FinancialTest::logs_data()
{
    // exp picks lgtyp_0 (exponential) and otherwise lgtyp_1 (natural log). Log of zero or a
    // negative, and exp overflow at 1000, show NA instead of a message.
    QTest::addColumn<bool>("exp");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;

    QTest::newRow("log of 0") << false << "0"
                              << "NA" << none;
    QTest::newRow("log of negative") << false << "-1"
                                     << "NA" << none;
    QTest::newRow("log of 1") << false << "1"
                              << "0.00" << none;
    // Log results show two decimals, e.g. 1.00, while exp shows eight, e.g. 2.71828183.
    QTest::newRow("log of e") << false << "2.718281828459045"
                              << "1.00" << none;
    QTest::newRow("exp of 1") << true << "1"
                              << "2.71828183" << none;
    QTest::newRow("exp beyond range") << true << "1000"
                                      << "NA" << none;
    QTest::newRow("not a number") << false << "ten"
                                  << "" << QStringList{QStringLiteral("Invalid number")};
    QTest::newRow("empty") << true << ""
                           << "" << QStringList{QStringLiteral("Invalid number")};
}

void FinancialTest::logs()
{
    QFETCH(bool, exp);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    FinancialWindow w;
    w.check(exp ? QStringLiteral("lgtyp_0") : QStringLiteral("lgtyp_1"));
    w.type(QStringLiteral("lgexpTxt"), input);
    w.click(QStringLiteral("logcalc"));
    QCOMPARE(w.prompter.texts(), messages);
    QCOMPARE(w.label(QStringLiteral("lgCap")), shown);
    if (!messages.isEmpty())
        QCOMPARE(w.prompter.last().title, QStringLiteral("Calculator"));
    w.click(QStringLiteral("lgcopy"));
    QCOMPARE(QApplication::clipboard()->text(), shown);
}

void FinancialTest::rateQuotes_data()
{
    QTest::addColumn<int>("quote");
    QTest::addColumn<QStringList>("inputs");  // rate, today, maturity or frequency
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("maturity");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QString quarterYear = QStringLiteral("Maturity: 0.24931507");

    // Discrete: a rate of 0.05 paid twice a year is 2 x ln(1.025) continuous. The frequency must
    // be a whole number from 1 to 365, so 366 and 2.5 fail.
    QTest::newRow("discrete") << 0 << QStringList{"0.05", "", "2"} << rate(2 * std::log(1.025)) << "" << none;
    QTest::newRow("discrete, frequency 366")
        << 0 << QStringList{"0.05", "", "366"} << ""
        << "" << QStringList{"Invalid frequency, please enter an integer between 1 and 365"};
    QTest::newRow("discrete, fractional frequency")
        << 0 << QStringList{"0.05", "", "2.5"} << ""
        << "" << QStringList{"Invalid frequency, please enter an integer between 1 and 365"};
    QTest::newRow("discrete, zero rate") << 0 << QStringList{"0", "", "2"} << ""
                                         << ""
                                         << QStringList{
                                                "Invalid interest rate, please enter a positive decimal, e.g. 0.045"};
    QTest::newRow("discrete, junk rate") << 0 << QStringList{"five", "", "2"} << ""
                                         << "" << QStringList{"Invalid Entry for Rate"};
    // A T-bill with discount 4.1 over 91 days is priced at 100 - 4.1 x 91/360 and annualised as
    // ln(100/price) x 365/91. 1/1/2003 to 4/2/2003 is also 91 days, and 91/365 = 0.24931507.
    QTest::newRow("t-bill over 91 days") << 3 << QStringList{"4.1", "1/1/2003", "91"}
                                         << rate(std::log(100 / (100 - 4.1 * 91 / 360)) * 365 / 91) << quarterYear
                                         << none;
    QTest::newRow("t-bill between dates")
        << 3 << QStringList{"4.1", "1/1/2003", "4/2/2003"} << rate(std::log(100 / (100 - 4.1 * 91 / 360)) * 365 / 91)
        << quarterYear << none;
    // A zero coupon priced at 95 over 365 days gives ln(100/95) and maturity 1.00. LIBOR 0.05 over
    // 180 days gives ln(1 + 0.05 x 180/360) x 365/180 with maturity 180/365 = 0.49315068.
    QTest::newRow("zero coupon price") << 1 << QStringList{"95", "1/1/2003", "365"} << rate(std::log(100 / 95.0))
                                       << "Maturity: 1.00" << none;
    QTest::newRow("libor") << 2 << QStringList{"0.05", "1/1/2003", "180"}
                           << rate(std::log(1 + 0.05 * 180 / 360) * 365 / 180) << "Maturity: 0.49315068" << none;
    QTest::newRow("zero price of nothing") << 1 << QStringList{"0", "1/1/2003", "365"} << ""
                                           << "" << QStringList{"Invalid Price"};
    QTest::newRow("no dates") << 3 << QStringList{"4.1", "", "91"} << ""
                              << "" << QStringList{"Please enter both dates"};
    QTest::newRow("junk today") << 3 << QStringList{"4.1", "yesterday", "91"} << ""
                                << "" << QStringList{"Invalid Entry for Today"};
    QTest::newRow("junk maturity") << 3 << QStringList{"4.1", "1/1/2003", "later"} << ""
                                   << "" << QStringList{"Invalid Entry for Maturity"};
    QTest::newRow("maturity before today") << 2 << QStringList{"0.05", "1/1/2003", "12/1/2002"} << ""
                                           << "" << QStringList{"Invalid Entry for Maturity"};
    // 400 x 91/360 is more than 100, so the price would fall below zero and the T-bill entry is
    // refused.
    QTest::newRow("discount beyond par") << 3 << QStringList{"400", "1/1/2003", "91"} << ""
                                         << "" << QStringList{"Invalid Entry for T-Bill"};
}

void FinancialTest::rateQuotes()
{
    QFETCH(int, quote);
    QFETCH(QStringList, inputs);
    QFETCH(QString, shown);
    QFETCH(QString, maturity);
    QFETCH(QStringList, messages);
    FinancialWindow w;
    w.check(QStringLiteral("irtyp_%1").arg(quote));
    w.type(QStringLiteral("tdisc"), inputs[0]);
    w.type(QStringLiteral("Text2_2"), inputs[1]);
    w.type(QStringLiteral("Text2_3"), inputs[2]);
    w.click(QStringLiteral("dateok_1"));
    QCOMPARE(w.prompter.texts(), messages);
    // Seven decimals at most, trailing zeros dropped.
    QString expected = shown;
    // The loop drops trailing zeros but keeps at least two decimals, so a built "1.2300000"
    // becomes "1.23". The text after the first point holds only digits, because the label prefix
    // has no point.
    while (expected.endsWith(QLatin1Char('0')) && expected.section(QLatin1Char('.'), 1).size() > 2)
        expected.chop(1);
    QCOMPARE(w.label(QStringLiteral("ratelab")), expected);
    QCOMPARE(w.label(QStringLiteral("ratematlab")), maturity);
    w.click(QStringLiteral("btrans"));
    // The transfer copies only the number: the third blank-separated field after "Interest Rate:".
    // It copies nothing when the label is empty.
    QCOMPARE(QApplication::clipboard()->text(), expected.section(QLatin1Char(' '), 2));

    w.click(QStringLiteral("clrRate"));
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("tdisc"))->text(), QString());
    QCOMPARE(w.label(QStringLiteral("ratelab")), QString());
}

void FinancialTest::quoteTypeRelabels()
{
    FinancialWindow w;
    const QStringList rateLabels{"Rate", "Price", "LIBOR", "T-Bill"};
    // The odd order makes every check switch from a different quote type. Only discrete (0) reads
    // Frequency and disables the today label.
    for (int i : {3, 1, 2, 0}) {
        w.check(QStringLiteral("irtyp_%1").arg(i));
        QCOMPARE(w.label(QStringLiteral("tblab")), rateLabels[i]);
        QCOMPARE(w.label(QStringLiteral("maturityLab")),
                 i == 0 ? QStringLiteral("Frequency") : QStringLiteral("Maturity"));
        QCOMPARE(w.control<QLabel>(QStringLiteral("todayLab"))->isEnabled(), i != 0);
    }
    QVERIFY(w.control<QRadioButton>(QStringLiteral("irtyp_1"))->toolTip().contains(QLatin1String("zero coupon")));
}

void FinancialTest::dateToMaturity_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("future");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    // 2003 is not a leap year, so a calendar year is 365/365 = 1.00. Twelve days is 12/365 =
    // 0.03287671, whichever order the locale reads the dates in.
    QTest::newRow("a year") << us() << "1/1/2003"
                            << "1/1/2004"
                            << "Maturity: 1.00" << QStringList();
    QTest::newRow("day first") << uk() << "14/03/2003"
                               << "26/03/2003"
                               << "Maturity: 0.03287671" << QStringList();
    QTest::newRow("month first") << us() << "03/14/2003"
                                 << "03/26/2003"
                                 << "Maturity: 0.03287671" << QStringList();
    QTest::newRow("one missing") << us() << "1/1/2003"
                                 << ""
                                 << "Maturity:" << QStringList{"Please enter both dates"};
    QTest::newRow("junk") << us() << "1/1/2003"
                          << "Easter"
                          << "Maturity:" << QStringList{"Invalid Entry for Future Date"};
}

void FinancialTest::dateToMaturity()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, today);
    QFETCH(QString, future);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    FinancialWindow w(locale);
    w.type(QStringLiteral("Text2_0"), today);
    w.type(QStringLiteral("Text2_1"), future);
    w.click(QStringLiteral("dateok_0"));
    QCOMPARE(w.prompter.texts(), messages);
    QCOMPARE(w.label(QStringLiteral("matlab")), shown);
    w.click(QStringLiteral("clrdate"));
    QCOMPARE(w.label(QStringLiteral("matlab")), QStringLiteral("Maturity:"));
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("Text2_1"))->text(), QString());
}

void FinancialTest::dateFinder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QList<int>>("choices");  // weekday, before/after, weekday, month
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    // The indexes are counted from Sunday = 0 and January = 0, so {5, 0, 5, 2} is Friday, before,
    // Friday, March. The expected dates agree with counting from the month's third such weekday:
    // the third Friday of March 2003 is the 21st, so the Friday before is the 14th, and the
    // Wednesday after is the 26th.
    const QList<int> fridayBeforeMarch{5, 0, 5, 2};
    QTest::newRow("same weekday steps a week") << us() << fridayBeforeMarch << "2003"
                                               << "03/14/2003" << QStringList();
    QTest::newRow("day-first locale") << uk() << fridayBeforeMarch << "2003"
                                      << "14/03/2003" << QStringList();
    QTest::newRow("wednesday after") << us() << QList<int>{3, 1, 5, 2} << "2003"
                                     << "03/26/2003" << QStringList();
    // A one-digit year is read as 2003, and 99999 is refused.
    QTest::newRow("short year") << us() << fridayBeforeMarch << "3"
                                << "03/14/2003" << QStringList();
    QTest::newRow("thursday before, June 2024") << us() << QList<int>{4, 0, 5, 5} << "2024"
                                                << "06/20/2024" << QStringList();
    QTest::newRow("sunday after, December") << us() << QList<int>{0, 1, 6, 11} << "2023"
                                            << "12/17/2023" << QStringList();
    QTest::newRow("junk year") << us() << fridayBeforeMarch << "MMIII"
                               << "Date" << QStringList{"Invalid year"};
    QTest::newRow("year out of range") << us() << fridayBeforeMarch << "99999"
                                       << "Date" << QStringList{"Invalid year"};
}

void FinancialTest::dateFinder()
{
    QFETCH(QLocale, locale);
    QFETCH(QList<int>, choices);
    QFETCH(QString, year);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    FinancialWindow w(locale);
    for (int i = 0; i < 4; ++i)
        w.control<QComboBox>(QStringLiteral("Combo1_%1").arg(i))->setCurrentIndex(choices[i]);
    w.type(QStringLiteral("tDate"), year);
    w.click(QStringLiteral("calcDate"));
    QCOMPARE(w.prompter.texts(), messages);
    QCOMPARE(w.label(QStringLiteral("cxDate")), shown);
}

void FinancialTest::transferAndCopyNeedAFoundDate()
{
    FinancialWindow w;
    w.type(QStringLiteral("Text2_1"), QStringLiteral("kept"));
    w.click(QStringLiteral("tfrDate"));
    // Before any date is found, transfer refuses with a message and the maturity box keeps its
    // text.
    QCOMPARE(w.prompter.texts(), QStringList{QStringLiteral("Please calculate the date first")});
    QCOMPARE(w.prompter.last().title, QStringLiteral("Calculator"));
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("Text2_1"))->text(), QStringLiteral("kept"));

    w.control<QComboBox>(QStringLiteral("Combo1_0"))->setCurrentIndex(5);
    w.control<QComboBox>(QStringLiteral("Combo1_2"))->setCurrentIndex(5);
    w.control<QComboBox>(QStringLiteral("Combo1_3"))->setCurrentIndex(2);
    w.click(QStringLiteral("calcDate"));
    w.click(QStringLiteral("tfrDate"));
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("Text2_1"))->text(), QStringLiteral("03/14/2003"));
    w.click(QStringLiteral("cpDate"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("03/14/2003"));

    // The transferred date feeds the date-to-maturity panel.
    w.type(QStringLiteral("Text2_0"), QStringLiteral("03/01/2003"));
    w.click(QStringLiteral("dateok_0"));
    QCOMPARE(w.label(QStringLiteral("matlab")), QStringLiteral("Maturity: 0.03561644"));
}

void FinancialTest::simpleShowsTheKeypadAlone()
{
    FinancialWindow full;
    full.window.show();
    const QSize fullSize = full.window.size();

    // The keypad-only window must be smaller than the full one, with the keypad panel near its
    // top-left corner.
    FinancialWindow w;
    w.window.simple();
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Calculator"));
    QVERIFY(w.control<QGroupBox>(QStringLiteral("keypadPanel"))->isVisible());
    for (const char* panel : {"pvPanel", "logPanel", "ratePanel", "datePanel", "finderPanel"})
        QVERIFY2(!w.control<QGroupBox>(QLatin1String(panel))->isVisible(), panel);
    QVERIFY(w.window.width() < fullSize.width());
    QVERIFY(w.window.height() < fullSize.height());
    const QPoint corner = w.control<QGroupBox>(QStringLiteral("keypadPanel"))->pos();
    QVERIFY(corner.x() < 20 && corner.y() < 20);
    w.press(QStringLiteral("2 + 3 ="));
    QCOMPARE(w.label(QStringLiteral("Readout")), QStringLiteral("5"));
}

void FinancialTest::aFailingPanelLeavesTheOthers()
{
    FinancialWindow w;
    w.setCell(0, 0, QStringLiteral("1"));
    w.setCell(0, 1, QStringLiteral("5"));
    w.setCell(0, 2, QStringLiteral("100"));
    w.click(QStringLiteral("pvcalc"));
    w.press(QStringLiteral("4 2"));
    w.type(QStringLiteral("lgexpTxt"), QStringLiteral("junk"));
    w.click(QStringLiteral("logcalc"));
    // The rate panel is run empty and fails with the same message as a junk rate. The date finder
    // uses the defaults, Sunday, before, Sunday, January, year 2003, which give 01/12/2003.
    w.click(QStringLiteral("dateok_1"));
    w.click(QStringLiteral("calcDate"));
    QCOMPARE(w.label(QStringLiteral("pvlab")), QStringLiteral("95.122942"));
    QCOMPARE(w.label(QStringLiteral("Readout")), QStringLiteral("42."));
    QCOMPARE(w.label(QStringLiteral("cxDate")), QStringLiteral("01/12/2003"));
    // Only the log and rate panels raise messages, in click order. The present value and the
    // readout keep their results.
    QCOMPARE(w.prompter.texts(), (QStringList{"Invalid number", "Invalid Entry for Rate"}));
}

QTEST_MAIN(FinancialTest)
#include "test_financial.moc"
