// SPDX-License-Identifier: MIT
#include "calc/futures/ui/orbFutFrm.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace orb;

namespace {

// Fixed US English locale, so parsing does not depend on the machine running the tests; its
// month-first order matches the MM/dd/yyyy text that oneYearAhead builds.
QLocale us()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The window under test with its controls looked up by name.
struct FuturesWindow {
    // Members are built in declaration order, so prompter exists before window is handed it; keep
    // prompter declared first or the window would receive an unconstructed object.
    explicit FuturesWindow(const QLocale& locale = us())
        : window(prompter, locale)
    {
    }

    // Looks a control up by object name anywhere under the window; qFatal ends the run on a miss,
    // so a renamed control fails with its name rather than as a null dereference later.
    template<class T = QWidget>
    T* control(const QString& name)
    {
        auto* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Entry boxes are ftxt_0 to ftxt_6: spot, rate, yield, maturity and storage cost, then the
    // contracted price and the futures price, as the rows in implied_data use them.
    QLineEdit* box(int i) { return control<QLineEdit>(QStringLiteral("ftxt_%1").arg(i)); }
    // Sets boxes 0 up to texts.size() - 1 only; a five-item list leaves boxes 5 and 6 holding
    // whatever text they already had.
    void fill(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            box(i)->setText(texts.at(i));
    }
    void click(const QString& name) { control<QPushButton>(name)->click(); }
    // prlbl reads just "Price:" until a price is accepted, and implbl is empty until an implied
    // value is accepted, so either text shows whether a click changed it.
    QString price() { return control<QLabel>(QStringLiteral("prlbl"))->text(); }
    QString implied() { return control<QLabel>(QStringLiteral("implbl"))->text(); }

    // Records each message the window would show, in order, and supplies scripted answers, so
    // tests read messages back instead of facing dialogs.
    test::ScriptedPrompter prompter;
    orbFutFrm window;
};

// Maturity typed as a date 365 days ahead; the row using it expects the same price as a maturity
// of 1, so the window must count those days as exactly one year.
QString oneYearAhead()
{
    return QDate::currentDate().addDays(365).toString(QStringLiteral("MM/dd/yyyy"));
}

}  // namespace

// Each name_data slot feeds rows to the slot of the same name, and QtTest runs that slot once per
// row.
class FuturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsCarryTheirNames();

    void price_data();
    void price();

    void implied_data();
    void implied();

    void refusalLeavesEverythingAlone();
    void copiesTheLastResults();
    void closeItem();
};

// Checks the title and the object names the other tests look up, so a rename fails here by name.
void FuturesTest::controlsCarryTheirNames()
{
    FuturesWindow w;
    QCOMPARE(w.window.windowTitle(), QStringLiteral("ORB Futures Calculator"));
    for (const char* name : {"Frame1", "ftxt_0", "ftxt_6", "futund", "fok", "fcpy", "prlbl", "ftyp_0", "ftyp_3", "ifok",
                             "ifcpy", "implbl"})
        QVERIFY2(w.window.findChild<QWidget*>(QLatin1String(name)), name);
    auto* underlying = w.control<QComboBox>(QStringLiteral("futund"));
    // Exactly three underlying choices, the third being Commodity.
    QCOMPARE(underlying->count(), 3);
    QCOMPARE(underlying->itemText(2), QStringLiteral("Commodity"));
    QCOMPARE(w.price(), QStringLiteral("Price:"));
    QCOMPARE(w.window.dateOrder(), QStringLiteral("mm/dd/yyyy"));
}

void FuturesTest::price_data()
{
    QTest::addColumn<QStringList>("inputs");  // spot, rate, yield, maturity, storage
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    // Label text before any accepted calculation; every refused row expects it unchanged.
    const QString untouched = QStringLiteral("Price:");

    // 100 * e^(0.05 * 1) = 105.127110, shown to four decimals.
    QTest::newRow("worked example") << QStringList{"100", "0.05", "0", "1", "0"} << "Price: 105.1271" << none;
    // A rate of 5 is read as 5%, giving the same price as 0.05.
    QTest::newRow("rate as percent") << QStringList{"100", "5", "0", "1", "0"} << "Price: 105.1271" << none;
    // Exactly 1 is taken as a 100% rate, not 1%: 100 * e^(1 * 1) = 271.8282.
    QTest::newRow("rate of exactly 1 is 100%") << QStringList{"100", "1", "0", "1", "0"} << "Price: 271.8282" << none;
    QTest::newRow("maturity as a date") << QStringList{"100", "0.05", "0", oneYearAhead(), "0"} << "Price: 105.1271"
                                        << none;
    // All three in percent: 100 * e^((0.05 - 0.03 + 0.02) * 1) = 100 * e^0.04 = 104.0811.
    QTest::newRow("yield and storage in percent")
        << QStringList{"100", "5", "3", "1", "2"} << "Price: 104.0811" << none;
    // 9916/32 is 99 and 16/32, so 99.5; empty yield and storage act as zero: 99.5 * e^0.05 =
    // 104.6015.
    QTest::newRow("spot in 32nds") << QStringList{"9916/32", "0.05", "", "1", ""} << "Price: 104.6015" << none;
    QTest::newRow("zero spot") << QStringList{"0", "0.05", "0", "1", "0"} << untouched
                               << QStringList{"Invalid Spot Price"};
    // Parentheses mark a negative number, so (100) is -100 and refused like zero.
    QTest::newRow("negative spot") << QStringList{"(100)", "0.05", "0", "1", "0"} << untouched
                                   << QStringList{"Invalid Spot Price"};
    // Unreadable text raises two messages in order: the parser's general one, then one naming the
    // field.
    QTest::newRow("junk spot") << QStringList{"abc", "0.05", "0", "1", "0"} << untouched
                               << QStringList{"Invalid Numeric Entry Encountered", "Invalid Entry for Spot"};
    QTest::newRow("zero denominator rate")
        << QStringList{"100", "1/0", "0", "1", "0"} << untouched
        << QStringList{"Invalid Numeric Entry Encountered", "Invalid Entry for Interest Rate"};
    QTest::newRow("junk storage") << QStringList{"100", "0.05", "0", "1", "x/y"} << untouched
                                  << QStringList{"Invalid Numeric Entry Encountered", "Invalid Entry for Storage Cost"};
    QTest::newRow("junk maturity") << QStringList{"100", "0.05", "0", "soon", "0"} << untouched
                                   << QStringList{"Invalid maturity"};
    // Negative years get the same message as unreadable maturity text.
    QTest::newRow("past maturity") << QStringList{"100", "0.05", "0", "-1", "0"} << untouched
                                   << QStringList{"Invalid maturity"};
    // 100 * e^(0.5 * 1000000) is beyond the range of a double, so a message replaces the result.
    QTest::newRow("overflow") << QStringList{"100", "0.5", "0", "1e6", "0"} << untouched
                              << QStringList{"The result is too large to show"};
}

void FuturesTest::price()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    // A new window per row, so no earlier row's results or messages leak in.
    FuturesWindow w;
    w.fill(inputs);
    w.click(QStringLiteral("fok"));
    // Messages must match exactly and in order, so an extra or missing prompt fails the row.
    QCOMPARE(w.prompter.texts(), messages);
    QCOMPARE(w.price(), shown);
    // Every message must carry the Orbmarket title and the critical icon; on accepted rows nothing
    // was asked and the loop does not run.
    for (const auto& request : w.prompter.asked()) {
        QCOMPARE(request.title, QStringLiteral("Orbmarket"));
        QCOMPARE(request.icon, PromptIcon::Critical);
    }
}

void FuturesTest::implied_data()
{
    // item picks radio button ftyp_item: 0 contract value, 1 implied rate, 2 implied yield, 3
    // implied storage cost.
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("inputs");  // all seven boxes
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;

    // Value is (F* - K) * e^(-rT) with F* from the spot; the futures price box is not used:
    // (105.12711 - 100) * e^(-0.05) = 4.8771.
    QTest::newRow("contract value") << 0 << QStringList{"100", "0.05", "0", "1", "0", "100", "105"}
                                    << "Contract Value: 4.8771" << none;
    // Zero years leaves F* equal to spot with no discount: 100 - 90 = 10, shown with two decimals.
    QTest::newRow("contract value at maturity")
        << 0 << QStringList{"100", "0.05", "0", "0", "0", "90", "105"} << "Contract Value: 10.00" << none;
    // The rate box is empty; x = ln(105.1271096 / 100) / 1 = 0.05, which is the rate when q and c
    // are zero.
    QTest::newRow("implied rate") << 1 << QStringList{"100", "", "0", "1", "0", "", "105.1271096"}
                                  << "Implied Rate: 0.05" << none;
    // Futures price equals spot, so x = 0 and the yield is r + c - x = 0.05.
    QTest::newRow("implied yield") << 2 << QStringList{"100", "0.05", "", "1", "0", "", "100"} << "Implied Yield: 0.05"
                                   << none;
    // Rate 5 is read as 0.05; x = ln(1.083287068) = 0.08, so the cost is x - r + q = 0.03.
    QTest::newRow("implied storage cost")
        << 3 << QStringList{"100", "5", "0", "1", "", "", "108.3287068"} << "Implied Cost: 0.03" << none;
    // Yield and storage cost both non-zero, worked by hand: F* = S e^((r - q + c) T) and
    // x = ln(F / S) / T. S 100, r 6%, q 2%, c 3%, half a year, K 102, F 104: F* = 103.56197,
    // x = 0.0784414.
    const QStringList carry{"100", "0.06", "0.02", "0.5", "0.03", "102", "104"};
    QTest::newRow("carry: contract value") << 0 << carry << "Contract Value: 1.5158" << none;  // 1.515808
    QTest::newRow("carry: implied rate") << 1 << carry << "Implied Rate: 0.0684" << none;      // x + q - c
    QTest::newRow("carry: implied yield") << 2 << carry << "Implied Yield: 0.0116" << none;    // r + c - x
    QTest::newRow("carry: implied cost") << 3 << carry << "Implied Cost: 0.0384" << none;      // x - r + q
    // In percent: S 1250, r 4.5%, q 1.5%, c 2%, nine months, K 1260, F 1290: F* = 1297.76500,
    // x = 0.0419982.
    const QStringList percent{"1250", "4.5", "1.5", "0.75", "2", "1260", "1290"};
    QTest::newRow("percent: contract value") << 0 << percent << "Contract Value: 36.5117" << none;  // 36.511696
    // 0.0369982 rounds to 0.0370 at four places and shows as 0.037, so implied results drop
    // trailing zeros down to two decimals.
    QTest::newRow("percent: implied rate") << 1 << percent << "Implied Rate: 0.037" << none;        // 0.0369982
    QTest::newRow("percent: implied yield") << 2 << percent << "Implied Yield: 0.023" << none;      // 0.0230018
    QTest::newRow("percent: implied cost") << 3 << percent << "Implied Cost: 0.012" << none;        // 0.0119982
    // Implied results need a futures price; the label stays empty because a refused click leaves
    // it as it was.
    QTest::newRow("no futures price") << 1 << QStringList{"100", "0.05", "0", "1", "0", "", ""} << ""
                                      << QStringList{"Invalid Futures Price"};
    // Implied values divide by the years to maturity, so zero years is refused here although
    // contract value accepts it.
    QTest::newRow("implied rate over no time")
        << 1 << QStringList{"100", "0.05", "0", "0", "0", "", "105"} << "" << QStringList{"Invalid maturity"};
    QTest::newRow("junk contracted price")
        << 0 << QStringList{"100", "0.05", "0", "1", "0", "?", "105"} << ""
        << QStringList{"Invalid Numeric Entry Encountered", "Invalid Entry for Contracted Price"};
}

void FuturesTest::implied()
{
    QFETCH(int, item);
    QFETCH(QStringList, inputs);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    FuturesWindow w;
    w.fill(inputs);
    // The result kind must be chosen before ifok is clicked.
    w.control<QRadioButton>(QStringLiteral("ftyp_%1").arg(item))->setChecked(true);
    w.click(QStringLiteral("ifok"));
    QCOMPARE(w.prompter.texts(), messages);
    QCOMPARE(w.implied(), shown);
    QCOMPARE(w.price(), QStringLiteral("Price:"));  // the left side is not touched
}

// Both calculations are first accepted; then a refused spot must leave both labels and every box's
// raw text as they were.
void FuturesTest::refusalLeavesEverythingAlone()
{
    FuturesWindow w;
    w.fill({"100", "5", "0", "1", "0", "100", "105"});
    w.click(QStringLiteral("fok"));
    w.click(QStringLiteral("ifok"));
    QCOMPARE(w.box(1)->text(), QStringLiteral("5.0000"));  // normalised once accepted
    const QString price = w.price();
    const QString implied = w.implied();

    w.box(0)->setText(QStringLiteral("(100)"));
    w.box(1)->setText(QStringLiteral("7"));
    w.click(QStringLiteral("fok"));
    w.click(QStringLiteral("ifok"));
    // Both buttons check the spot, so each click gives one message.
    QCOMPARE(w.prompter.texts(), (QStringList{"Invalid Spot Price", "Invalid Spot Price"}));
    QCOMPARE(w.price(), price);
    QCOMPARE(w.implied(), implied);
    // Refusal rewrites no box: the valid rate 7 stays as typed rather than becoming 7.0000.
    QCOMPARE(w.box(0)->text(), QStringLiteral("(100)"));
    QCOMPARE(w.box(1)->text(), QStringLiteral("7"));
}

// Copy buttons put the latest result's number, without the label's prefix, on the system
// clipboard.
void FuturesTest::copiesTheLastResults()
{
    FuturesWindow w;
    w.click(QStringLiteral("fcpy"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0.00"));
    // Contracted price left empty; the futures price makes the implied rate come out at 0.05.
    w.fill({"100", "0.05", "0", "1", "0", "", "105.1271096"});
    w.click(QStringLiteral("fok"));
    w.click(QStringLiteral("fcpy"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("105.1271"));
    w.control<QRadioButton>(QStringLiteral("ftyp_1"))->setChecked(true);
    w.click(QStringLiteral("ifok"));
    w.click(QStringLiteral("ifcpy"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0.05"));
}

void FuturesTest::closeItem()
{
    FuturesWindow w;
    // Shown first, so isVisible turning false proves the action hid the window.
    w.window.show();
    auto* close = w.window.findChild<QAction*>(QStringLiteral("mnuFileExit"));
    QVERIFY(close);
    // The & marks the mnemonic letter, so the menu shows Close with the l underlined.
    QCOMPARE(close->text(), QStringLiteral("C&lose"));
    close->trigger();
    QVERIFY(!w.window.isVisible());
}

// QTEST_MAIN supplies main() and the application object the widgets and clipboard need; the moc
// include compiles the meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(FuturesTest)
#include "test_futures.moc"
