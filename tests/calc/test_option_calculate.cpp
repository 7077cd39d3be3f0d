// SPDX-License-Identifier: MIT
// Calculate through the built option library: each style and method against
// an independent reference, the checks and their messages, the implied
// volatility paths, the copies, the missing library and bad input.
#include "calc/option/ui/opcalc.h"
#include "calc/pricinglib/OptionLibrary.h"
#include "common/numeric/NumberFormat.h"
#include "tests/calc/CalculatorFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace orb;
using namespace orb::test;

namespace {

// Standard normal cumulative distribution written through the complementary error function: Φ(x) =
// 0.5·erfc(−x/√2), so x = 0 gives 0.5 and large positive x approaches 1 without cancellation.
double normal(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// Black-Scholes with a continuous yield, on pr.
double blackScholes(bool call, const std::array<double, 11>& pr)
{
    // The parameter array is read by position: 0 asset price, 1 volatility, 2 rate, 3 maturity in
    // years, 4 strike, 5 continuous yield; the same layout is read from the window's state, so the
    // reference prices exactly what the window priced.
    const double S = pr[0], v = pr[1], r = pr[2], T = pr[3], K = pr[4], q = pr[5];
    // d1 carries the yield in the drift term (r − q), and d2 is d1 less one standard deviation of
    // the log price over the maturity.
    const double d1 = (std::log(S / K) + (r - q + v * v / 2) * T) / (v * std::sqrt(T));
    const double d2 = d1 - v * std::sqrt(T);
    // Both legs discount the asset by e^(−qT) and the strike by e^(−rT); the put uses N(−d2) and
    // N(−d1), so call minus put equals S·e^(−qT) − K·e^(−rT).
    return call ? S * std::exp(-q * T) * normal(d1) - K * std::exp(-r * T) * normal(d2)
                : K * std::exp(-r * T) * normal(-d2) - S * std::exp(-q * T) * normal(-d1);
}

// A fine Cox-Ross-Rubinstein lattice as the American reference.
double american(bool call, const std::array<double, 11>& pr, int n = 2000)
{
    // n steps over T give a step dt = T/n; the default of 2000 is fine enough to serve as a
    // reference for the window's coarser methods at about two million node updates.
    const double S = pr[0], v = pr[1], r = pr[2], T = pr[3], K = pr[4], q = pr[5];
    // Setting d = 1/u makes an up move followed by a down move return to the same price, so each
    // step has only step+1 distinct nodes.
    const double dt = T / n, u = std::exp(v * std::sqrt(dt)), d = 1 / u;
    // p is the risk-neutral up probability with the yield in the growth factor e^((r−q)dt); disc
    // discounts one step at the rate alone.
    const double p = (std::exp((r - q) * dt) - d) / (u - d), disc = std::exp(-r * dt);
    const auto payoff = [&](int step, int ups) {
        // After step moves with ups of them up, the price is S·u^ups·d^(step−ups) =
        // S·u^(2·ups−step); for example step 2 with one up move gives S·u^0 = S.
        const double s = S * std::pow(u, 2 * ups - step);
        return std::max(call ? s - K : K - s, 0.0);
    };
    // The vector holds one column of the lattice, starting with the n+1 payoffs at maturity.
    std::vector<double> values(n + 1);
    for (int i = 0; i <= n; ++i)
        values[i] = payoff(n, i);
    // Backward induction in place: values[i] at a step needs values[i] and values[i+1] from the
    // step after, and since i rises, values[i+1] is still unwritten when values[i] is replaced.
    // Taking the max with the payoff at that node is what makes the result American.
    for (int step = n - 1; step >= 0; --step)
        for (int i = 0; i <= step; ++i)
            values[i] = std::max(disc * (p * values[i + 1] + (1 - p) * values[i]), payoff(step, i));
    return values[0];
}

// Test harness around one opcalc window. The base CalculatorFixture is constructed before the
// window member, so its prompter and reporter exist when they are handed to the window. The
// default directories are the fixture's, where the built library sits; tests pass another
// directory to simulate a missing or broken library.
struct Window : CalculatorFixture {
    explicit Window(QStringList directories = libraryDirectories())
        : window(prompter, reporter, std::move(directories))
    {
    }
    opcalc window;

    // Input boxes are found by the object name Text1_<row>; the same row number means different
    // inputs in different modes, so row 6 is the step count in binomial mode but the option price
    // in European implied mode.
    QLineEdit* text1(int i) { return box(window, QStringLiteral("Text1_%1").arg(i)); }
    void click(const QString& name) { control<QRadioButton>(window, name)->click(); }
    void clickAll(const QStringList& names)
    {
        for (const QString& name : names)
            click(name);
    }
    // Entries "row=text" ("xDate=text" for the base date).
    void enter(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            const QString row = entry.section('=', 0, 0);
            // The row is the text before the first '='; section('=', 1) keeps everything after it,
            // so "8=100/0" sets "100/0" and "1=" sets an empty box.
            QLineEdit* target = row == "xDate" ? box(window, "xDate") : text1(row.toInt());
            target->setText(entry.section('=', 1));
        }
    }
    // Every calculation in these tests goes through the rfrsh button, as a user's click would.
    void calculate() { control<QPushButton>(window, "rfrsh")->click(); }
    QString priceCaption() { return caption(window, "price"); }
    double greek(const char* name) { return caption(window, QLatin1String(name)).toDouble(); }
    // True only when all four greek captions are empty, which is the state a failed calculation
    // must leave.
    bool greeksEmpty()
    {
        return std::all_of(std::begin(greekNames), std::end(greekNames),
                           [this](const char* n) { return caption(window, QLatin1String(n)).isEmpty(); });
    }
    // The order delta, gamma, vega, theta is also the order in which copiesAfterCalculating
    // expects the greeks on the clipboard.
    static constexpr const char* greekNames[] = {"xdel", "xgam", "xveg", "xthet"};
};

}  // namespace

class TestOptionCalculate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A month-first locale makes "07/02/2010" read as July 2, which the maturity test depends on.
    void initTestCase() { useMonthFirstLocale(); }

    void theInitialValuesPriceTheBlackScholesCall()
    {
        // A fresh window calculates on its initial values, so this pins those values to a
        // Black-Scholes call with an asset price of 50.
        Window w;
        w.calculate();
        QVERIFY(w.prompter.asked().empty());
        const auto& s = w.window.state();
        QCOMPARE(s.pr[0], 50.0);
        const double expected = blackScholes(true, s.pr);
        // The price is compared to within one part in a million of the closed form.
        QVERIFY(std::abs(s.calcPrice - expected) < 1e-6 * expected);
        QCOMPARE(w.priceCaption(), "Price : " + formatNumber(s.calcPrice, u"#####0.0000###"));
        QCOMPARE(caption(w.window, "grk_0"), QStringLiteral("Delta"));
        // d1 here leaves out the yield, and the delta is compared with N(d1) without the e^(−qT)
        // factor, so this check holds only while the initial yield pr[5] is zero.
        const double d1 = (std::log(s.pr[0] / s.pr[4]) + (s.pr[2] + s.pr[1] * s.pr[1] / 2) * s.pr[3])
            / (s.pr[1] * std::sqrt(s.pr[3]));
        QVERIFY(std::abs(w.greek("xdel") - normal(d1)) < 1e-5);
        QVERIFY(!w.greeksEmpty());
        QVERIFY(control<QPushButton>(w.window, "rfrsh")->isEnabled());
    }

    void aVolatilityOfOneOrMoreIsOfferedAsAPercentage()
    {
        // With the prompter's default answer the offer is accepted and 25 becomes 0.25, after
        // which the call still prices.
        Window w;
        w.enter({"1=25"});
        w.calculate();
        QCOMPARE(w.prompter.texts().value(0),
                 QStringLiteral("The volatility you entered is 25.00. Is this a percentage, so "
                                "that the volatility is 0.25?"));
        QCOMPARE(w.prompter.asked().at(0).title, QStringLiteral("volatility"));
        QCOMPARE(w.window.state().pr[1], 0.25);
        QVERIFY(w.window.state().calcPrice > 0);
    }

    void aMaturityDateCountsDaysFromTheBaseDate()
    {
        Window w;
        w.enter({"xDate=01/01/2010", "3=07/02/2010"});
        w.calculate();
        QVERIFY(w.prompter.asked().empty());
        // From January 1 to July 2, 2010 is 31+28+31+30+31+30+1 = 182 days, counted over a 365-day
        // year.
        QCOMPARE(w.window.state().pr[3], 182.0 / 365);
        QVERIFY(w.text1(3)->text().contains("2010"));
    }

    // The window checks the probability on the lattice the library prices:
    // where it passes the library prices (a high volatility over one step,
    // which QuantLib's lattice refused), where it fails the window says so.
    void theProbabilityCheckIsTheLibrarysLattice_data()
    {
        // Each row gives the inputs and the up probability the window should compute, so the test
        // decides by itself whether the window should price or refuse.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<double>("p");
        // The lambda assumes a one-year maturity and no yield: dt = 1/steps, d = 1/u. For
        // volatility 3 over one step, u ≈ 20.09, d ≈ 0.050, e^0.1 ≈ 1.105, so p ≈ 0.053 and the
        // library must price; for volatility 0.01 at rate 0.9, p ≈ (2.460 − 0.990)/0.020 ≈ 73, so
        // the window must refuse.
        const auto p = [](double vol, double rate, int steps) {
            const double dt = 1.0 / steps, u = std::exp(vol * std::sqrt(dt));
            return (std::exp(rate * dt) - 1 / u) / (u - 1 / u);
        };
        QTest::newRow("high volatility, one step") << QStringList{"1=3", "2=0.1", "6=1"} << p(3, 0.1, 1);
        QTest::newRow("high volatility, two steps") << QStringList{"1=2.5", "2=-0.5", "6=2"} << p(2.5, -0.5, 2);
        QTest::newRow("high rate, tiny volatility") << QStringList{"1=0.01", "2=0.9", "6=1"} << p(0.01, 0.9, 1);
        // Over five steps, dt = 0.2 and e^(−0.18) ≈ 0.835 falls below d ≈ 0.9955, so p ≈ −18 and
        // this row must be refused.
        QTest::newRow("negative rate, tiny volatility") << QStringList{"1=0.01", "2=-0.9", "6=5"} << p(0.01, -0.9, 5);
        QTest::newRow("the defaults") << QStringList{} << p(0.25, 0.1, 100);
    }
    void theProbabilityCheckIsTheLibrarysLattice()
    {
        QFETCH(QStringList, entries);
        QFETCH(double, p);
        Window w;
        w.click("amer");
        w.enter(entries);
        // Answering No keeps volatilities of 1 or more, such as 3 and 2.5, as entered instead of
        // dividing them by 100.
        w.prompter.answer(PromptAnswer::No);  // a volatility of 1 or more is not a percentage here
        w.calculate();
        QStringList messages = w.prompter.texts();
        // The percentage question is asked before the check, so it is removed to leave only
        // messages from the probability check or from pricing.
        messages.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("The volatility you entered")); });
        if (p >= 0 && p <= 1) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(" / ")));
            QVERIFY(w.priceCaption().startsWith(QStringLiteral("Price : ")));
            QVERIFY(!w.greeksEmpty());
        } else {
            // On refusal there must be exactly one message, ending in the expected probability
            // formatted with two to three decimals.
            QCOMPARE(messages,
                     QStringList{QStringLiteral("Invalid Parameters, the risk-neutral probability of an "
                                                "uptick is ")
                                 + formatNumber(p, u"###0.00#")});
        }
    }

    // The finite-difference method prices any rate; its greeks come from the
    // analytic approximation, which gives them, or its reason, never "nan".
    void finiteDifferenceGreeksWithANegativeRate_data()
    {
        // The rows differ only in the yield; the rate is fixed at −0.02 for an American put on the
        // finite-difference grid.
        QTest::addColumn<QString>("yield");
        QTest::addColumn<bool>("greeks");
        QTest::newRow("never exercised early: the European greeks") << "0" << true;
        QTest::newRow("two exercise boundaries: the reason") << "-0.05" << false;
    }
    void finiteDifferenceGreeksWithANegativeRate()
    {
        QFETCH(QString, yield);
        QFETCH(bool, greeks);
        Window w;
        w.clickAll({"rput", "amer", "fdif"});
        w.enter({"2=-0.02", "5=" + yield});
        w.calculate();
        QVERIFY(w.priceCaption().startsWith(QStringLiteral("Price : ")));
        // Whichever way the greeks go, no caption may show "nan", and the price itself must be
        // shown in both rows.
        for (const char* name : Window::greekNames)
            QVERIFY(!caption(w.window, QLatin1String(name)).contains(QStringLiteral("nan")));
        if (greeks) {
            QVERIFY2(w.prompter.asked().empty(), qPrintable(w.prompter.texts().join(" / ")));
            QVERIFY(w.greek("xdel") < 0 && w.greek("xdel") > -1);
            QVERIFY(w.greek("xgam") > 0);
        } else {
            // In the second row the only prompt is the reason the greeks cannot be given, and the
            // greek captions stay empty while the price is still shown.
            QCOMPARE(w.prompter.asked().size(), std::size_t(1));
            QVERIFY2(w.prompter.last().text.startsWith(
                         QStringLiteral("The Greeks cannot be calculated: With a negative interest rate")),
                     qPrintable(w.prompter.last().text));
            QVERIFY(w.greeksEmpty());
        }
    }

    void checksStopTheCalculation_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        // Rows name the radio buttons to click and the boxes to fill; binomial is the default
        // American method, and grid adds the finite-difference button.
        const QStringList binomial{"amer"};
        const QStringList grid{"amer", "fdif"};
        QTest::newRow("no steps") << binomial << QStringList{"6=0"}
                                  << "Invalid number of steps, the range is 1 to 1000";
        QTest::newRow("too many steps") << binomial << QStringList{"6=1001"}
                                        << "Invalid number of steps, the range is 1 to 1000";
        QTest::newRow("steps as words") << binomial << QStringList{"6=many"}
                                        << "Invalid number of steps, the range is 1 to 1000";
        QTest::newRow("trinomial steps") << QStringList{"amer", "trin"} << QStringList{"6=1001"}
                                         << "Invalid number of steps, the range is 1 to 1000";
        // Only the prefix is given because the message goes on with the computed probability, and
        // the test matches messages by their start.
        QTest::newRow("probability above 1") << binomial << QStringList{"1=0.01", "2=0.9", "6=1"}
                                             << "Invalid Parameters, the risk-neutral probability of an uptick is ";
        QTest::newRow("no time grid") << grid << QStringList{"6=0"} << "Invalid Time Grid";
        QTest::newRow("time grid too fine") << grid << QStringList{"6=1001"} << "Invalid Time Grid";
        QTest::newRow("no asset grid") << grid << QStringList{"7=0"} << "Invalid Asset Grid";
        // 40000 is above 32767, the largest signed 16-bit value.
        QTest::newRow("asset grid beyond 16 bits") << grid << QStringList{"7=40000"} << "Invalid Asset Grid";
        QTest::newRow("put grid below the strike")
            << QStringList{"rput", "amer", "fdif"} << QStringList{"8=40"} << "Invalid Maximum Asset Price";
        // Boxes accept fractions, so "100/0" parses as a fraction whose denominator is zero and
        // must be reported rather than priced.
        QTest::newRow("grid top with zero denominator") << grid << QStringList{"8=100/0"} << "Invalid Entry";
        // In European implied-volatility mode row 6 is the option price, so 0 there is an invalid
        // price, not a step count.
        QTest::newRow("European option price 0")
            << QStringList{"impon"} << QStringList{"6=0"} << "Invalid Option Price";
        QTest::newRow("binomial option price below 0")
            << QStringList{"amer", "impon"} << QStringList{"7=-2"} << "Invalid Option Price";
        QTest::newRow("grid option price 0")
            << QStringList{"amer", "fdif", "impon"} << QStringList{"10=0"} << "Invalid Option Price";
        QTest::newRow("trinomial option price 0")
            << QStringList{"amer", "trin", "impon"} << QStringList{"7=0"} << "Invalid Option Price";
        QTest::newRow("asset price as words") << QStringList{} << QStringList{"0=abc"} << "Invalid Entry";
        QTest::newRow("maturity as words") << QStringList{} << QStringList{"3=abc"} << "Invalid Maturity";
        QTest::newRow("base date as words")
            << QStringList{} << QStringList{"xDate=x", "3=07/02/2010"} << "Invalid Base Date";
    }

    // Each check must stop the calculation the same way: a critical message, the price caption
    // back to "Calculated Value", no greeks, calcPrice 0 and the button enabled for another try.
    void checksStopTheCalculation()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        Window w;
        w.clickAll(clicks);
        w.enter(entries);
        w.calculate();
        QVERIFY2(!w.prompter.asked().empty(), "a message is shown");
        QVERIFY2(w.prompter.last().text.startsWith(message), qPrintable(w.prompter.last().text));
        QCOMPARE(w.prompter.last().icon, PromptIcon::Critical);
        QCOMPARE(w.priceCaption(), QStringLiteral("Calculated Value"));
        QVERIFY(w.greeksEmpty());
        QCOMPARE(w.window.state().calcPrice, 0.0);
        QVERIFY(control<QPushButton>(w.window, "rfrsh")->isEnabled());
    }

    // The library's reasons reach the trader; the window adds no check of its own.
    void libraryRefusalsReachTheTrader_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no asset price") << QStringList{} << QStringList{"0=0"};
        QTest::newRow("volatility not a percentage") << QStringList{} << QStringList{"1=25"};
        QTest::newRow("call grid below the asset price") << QStringList{"amer", "fdif"} << QStringList{"8=40"};
    }

    void libraryRefusalsReachTheTrader()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, entries);
        Window w;
        // No keeps the volatility at 25 so that the library, not the percentage question, decides
        // what happens to it.
        w.prompter.answer(PromptAnswer::No);  // to the percentage question, when asked
        w.clickAll(clicks);
        w.enter(entries);
        w.calculate();
        const PromptRequest& shown = w.prompter.last();
        QCOMPARE(shown.icon, PromptIcon::Critical);
        QVERIFY(!shown.text.isEmpty());
        // For a call the maximum asset price of 40 must not get the window's own put message; the
        // refusal has to come from the library.
        QVERIFY(shown.text != QLatin1String("Invalid Maximum Asset Price"));
        QCOMPARE(w.priceCaption(), QStringLiteral("Calculated Value"));
    }

    void americanMethodsAgreeWithTheReference_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("call");
        QTest::addColumn<double>("tolerance");
        for (const bool call : {false, true}) {
            const char* kind = call ? "call with yield" : "put";
            // Lattices must land within 0.02 of the reference; the grid and the analytic
            // approximation get 0.05.
            QTest::addRow("binomial %s", kind) << "bin" << call << 0.02;
            QTest::addRow("trinomial %s", kind) << "trin" << call << 0.02;
            QTest::addRow("finite difference %s", kind) << "fdif" << call << 0.05;
            QTest::addRow("analytic %s", kind) << "anap" << call << 0.05;
        }
    }

    void americanMethodsAgreeWithTheReference()
    {
        QFETCH(QString, method);
        QFETCH(bool, call);
        QFETCH(double, tolerance);
        Window w;
        // The method names are radio button names, so "bin" selects the binomial method explicitly
        // even though it is the default under "amer".
        w.clickAll({call ? "rcall" : "rput", "amer", method});
        if (call)
            w.enter({"5=0.06"});  // a yield makes early exercise of a call worth something
        w.calculate();
        QVERIFY2(w.prompter.asked().empty(), qPrintable(w.prompter.texts().join('|')));
        const auto& s = w.window.state();
        // The reference is built from the parameters the window priced, on its own 2000-step
        // lattice rather than the window's step count.
        const double reference = american(call, s.pr);
        QVERIFY2(std::abs(s.calcPrice - reference) < tolerance,
                 qPrintable(QStringLiteral("%1 against %2").arg(s.calcPrice).arg(reference)));
        // An American price can be no less than the European one, so falling more than the
        // tolerance below Black-Scholes is a failure.
        QVERIFY(s.calcPrice > blackScholes(call, s.pr) - tolerance);
        QVERIFY(!w.greeksEmpty());
        const double delta = w.greek("xdel");
        // The delta must lie strictly between 0 and 1 for the call and between −1 and 0 for the
        // put.
        QVERIFY(call ? delta > 0 && delta < 1 : delta < 0 && delta > -1);
    }

    void binomialVegaIsTheBumpedDifference()
    {
        Window w;
        w.clickAll({"rput", "amer"});
        w.calculate();
        // A second handle on the same library repeats the window's binomial put call directly, to
        // see how the window's vega is formed.
        OptionLibrary library(CalculatorFixture::libraryDirectories());
        auto pr = w.window.state().pr;
        std::array<double, 11> res{};
        const double v0 = library.functions().amput(100, pr.data(), res.data());
        // Vega is a forward difference with a bump of 0.00001 in volatility: if the bumped price
        // rises by 0.000123, vega is 12.3. QCOMPARE compares these doubles with Qt's fuzzy
        // comparison.
        pr[1] += 0.00001;
        const double v1 = library.functions().amput(100, pr.data(), res.data());
        QCOMPARE(w.window.state().calcPrice, v0);
        QCOMPARE(w.window.state().res[3], (v1 - v0) / 0.00001);
    }

    void impliedVolatilityRecoversTheVolatility_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("priceRow");
        // The option price sits in a different row for each method, as given here.
        QTest::newRow("European") << QStringList{"rput"} << 6;
        QTest::newRow("binomial") << QStringList{"rput", "amer"} << 7;
        QTest::newRow("trinomial") << QStringList{"rput", "amer", "trin"} << 7;
        QTest::newRow("finite difference") << QStringList{"rput", "amer", "fdif"} << 10;
        QTest::newRow("analytic") << QStringList{"rput", "amer", "anap"} << 6;
    }

    void impliedVolatilityRecoversTheVolatility()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, priceRow);
        Window w;
        w.clickAll(clicks);
        w.enter({"1=0.3"});
        w.calculate();
        // The price at 30% volatility becomes the target; the search then starts from 0.25 and
        // must come back to within 0.002 of 0.3.
        const double priceAt30 = w.window.state().calcPrice;
        w.click("impon");
        // Ten decimals keep the target price precise enough for the recovered volatility to meet
        // that tolerance.
        w.enter({"1=0.25", QStringLiteral("%1=%2").arg(priceRow).arg(priceAt30, 0, 'f', 10)});
        w.calculate();
        QVERIFY2(w.prompter.asked().empty(), qPrintable(w.prompter.texts().join('|')));
        const double implied = w.window.state().impliedVol;
        QVERIFY2(std::abs(implied - 0.3) < 2e-3, qPrintable(QString::number(implied)));
        QVERIFY(w.priceCaption().startsWith("Implied Volatility : "));
        QCOMPARE(caption(w.window, "grk_0"), QStringLiteral("Imp Delta"));
        QCOMPARE(caption(w.window, "grk_3"), QStringLiteral("Imp Theta"));
        QVERIFY(!w.greeksEmpty());

        // transSig writes the implied volatility into the volatility box with six to eight
        // decimals; cpsig copies it with two to eight decimals and a CRLF ending.
        control<QPushButton>(w.window, "transSig")->click();
        QCOMPARE(w.text1(1)->text(), formatNumber(implied, u"#####0.000000##"));
        trigger(w.window, "cpsig");
        QCOMPARE(clipboardText(), formatNumber(implied, u"####0.00######") + "\r\n");
    }

    void anInfeasiblePriceLeavesNoGreeks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        const QString feasible = "Unable to Converge; please check that you have entered a feasible option price";
        // A price of 60 is above the default asset price of 50, which no call volatility can
        // reach. The analytic row expects no message at all, only the caption.
        QTest::newRow("European") << QStringList{"impon"} << QStringList{"6=60"} << feasible;
        QTest::newRow("finite difference") << QStringList{"amer", "fdif", "impon"} << QStringList{"10=60"}
                                           << "Iteration Limit Reached or Unable to Converge";
        QTest::newRow("trinomial") << QStringList{"amer", "trin", "impon"} << QStringList{"7=60"}
                                   << feasible + " and a good starting value for the volatility";
        QTest::newRow("analytic") << QStringList{"amer", "anap", "impon"} << QStringList{"6=60"} << QString();
    }

    void anInfeasiblePriceLeavesNoGreeks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        Window w;
        // Greeks from a first good calculation make it visible whether the failed search clears
        // them.
        w.calculate();  // greeks of the initial values, to be cleared
        w.clickAll(clicks);
        w.enter(entries);
        w.calculate();
        QCOMPARE(w.prompter.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(w.priceCaption(),
                 QStringLiteral("Unable to Converge in implied volatility "
                                "calculation; unable to calculate Greeks"));
        QVERIFY(w.greeksEmpty());
    }

    // Besides the message, the search settings left in the state after the failed binomial search
    // must be 100 iterations and a tolerance of 0.0001.
    void binomialSearchFallsBackToTheUpFactor()
    {
        Window w;
        w.clickAll({"amer", "impon"});
        w.enter({"7=60"});
        w.calculate();
        QCOMPARE(w.prompter.texts().value(0),
                 QStringLiteral("Unable to Converge; please check "
                                "that you have entered a feasible "
                                "option price"));
        QCOMPARE(w.window.state().maxIter, qint16(100));
        QCOMPARE(w.window.state().tolerance, 0.0001);
        QVERIFY(control<QPushButton>(w.window, "rfrsh")->isEnabled());
    }

    void futuresCarryIsTheInterestRateAndAnEmptyVolatilityStartsAt15()
    {
        Window w;
        // After the u_und_4 action the yield box follows the rate, here 0.07, and an emptied
        // volatility box starts the search at 0.15.
        trigger(w.window, "u_und_4");
        w.click("impon");
        w.enter({"2=0.07", "1="});
        w.calculate();
        QCOMPARE(w.text1(5)->text(), QStringLiteral("0.07"));
        QCOMPARE(w.text1(1)->text(), QStringLiteral("0.15"));
        QCOMPARE(w.window.state().pr[5], w.window.state().pr[2]);
    }

    void copiesAfterCalculating()
    {
        Window w;
        w.calculate();
        const double price = w.window.state().calcPrice;
        trigger(w.window, "cppr");
        // cppr copies the price with two to five decimals and a CRLF ending.
        QCOMPARE(clipboardText(), formatNumber(price, u"#######0.00###") + "\r\n");
        QStringList greeks;
        for (const char* name : Window::greekNames)
            greeks << caption(w.window, QLatin1String(name));
        trigger(w.window, "cgrk");
        QCOMPARE(clipboardText(), greeks.join("\r\n") + "\r\n");
        trigger(w.window, "cpyall");
        // cpyall puts the price, then a 0.00 line, then the four greeks, each line ending in CRLF.
        QCOMPARE(clipboardText(),
                 formatNumber(price, u"#######0.00###") + "\r\n0.00\r\n" + greeks.join("\r\n") + "\r\n");
        QVERIFY(w.prompter.asked().empty());
    }

    void aMissingLibraryIsOfferedForDownloadAndPickedUpOnceThere()
    {
        QTemporaryDir empty;
        Window w({empty.path()});
        // With No to the download offer the window gives a second message pointing to the Help
        // menu, and nothing is requested.
        w.prompter.answer(PromptAnswer::No);
        w.calculate();
        QCOMPARE(w.prompter.texts(),
                 QStringList({"A required file, liborbop32.so, could not be located.  Do you want "
                              "to download it from the internet?",
                              "The file liborbop32.so is necessary.  Please download it from the "
                              "Help menu of this module"}));
        QVERIFY(w.downloader.requested.isEmpty());

        // Clearing the prompter returns it to its default answer, which the next click relies on
        // to accept the download; the fixture's downloader fails.
        w.prompter.clear();
        w.calculate();  // Yes: the download is tried and fails
        QCOMPARE(w.downloader.requested, QStringList{"liborbop32.so"});
        QCOMPARE(w.prompter.texts().last(),
                 QStringLiteral("The file liborbop32.so could not be downloaded.  Please try to "
                                "download it from the Help menu of this module"));
        QCOMPARE(w.priceCaption(), QStringLiteral("Calculated Value"));
        QVERIFY(control<QPushButton>(w.window, "rfrsh")->isEnabled());

        // Once the file is there the next click prices.
        QVERIFY(QFile::copy(QDir(CalculatorFixture::libraryDirectories()[0]).filePath("liborbop32.so"),
                            QDir(empty.path()).filePath("liborbop32.so")));
        // Copying the built library in makes the next click price, so the window looks for the
        // library again on each calculation instead of remembering the failure.
        w.prompter.clear();
        w.calculate();
        QVERIFY(w.prompter.asked().empty());
        QVERIFY(w.window.state().calcPrice > 0);
    }

    // A file that is not a library, or a library without the option functions,
    // is a load error (48): the report offers the download all the same.
    void aBrokenLibraryIsOfferedForDownload_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("not a library") << QString();
        QTest::newRow("another library") << "liborbbdt.so";
    }

    void aBrokenLibraryIsOfferedForDownload()
    {
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath("liborbop32.so");
        // An empty source writes a text file under the library's name; otherwise another built
        // library is copied under that name.
        if (source.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a shared object");
        } else {
            QVERIFY(QFile::copy(QDir(CalculatorFixture::libraryDirectories()[0]).filePath(source), target));
        }
        // Loading must throw an AppError numbered LibraryLoad whose description names the file.
        OptionLibrary library({dir.path()});
        try {
            library.functions();
            QFAIL("the library was accepted");
        } catch (const AppError& error) {
            QCOMPARE(error.number, int(AppError::LibraryLoad));
            QVERIFY2(error.description.contains("liborbop32.so"), qPrintable(error.description));
        }

        // In the window the same failure gets the same download offer as a missing file.
        Window w({dir.path()});
        w.prompter.answer(PromptAnswer::No);
        w.calculate();
        QCOMPARE(w.prompter.texts().value(0),
                 QStringLiteral("A required file, liborbop32.so, could not be located.  Do you "
                                "want to download it from the internet?"));
        QCOMPARE(w.priceCaption(), QStringLiteral("Calculated Value"));
    }

    // Any text in any box: a message or a price, never a crash or a hang, and
    // a message leaves the result as it was.
    void anyTextInAnyBox_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("row");
        struct Mode {
            const char* name;
            QStringList clicks;
            int lastRow;
        };
        // lastRow is the highest input row shown in each mode; all rows come to 40 data rows, each
        // tried with 17 texts.
        const Mode modes[] = {{"European", {"impon"}, 6},
                              {"binomial", {"amer", "impon"}, 7},
                              {"trinomial", {"amer", "trin"}, 6},
                              {"grid", {"amer", "fdif", "impon"}, 10},
                              {"analytic", {"amer", "anap", "impon"}, 6}};
        for (const Mode& mode : modes)
            for (int row = 0; row <= mode.lastRow; ++row)
                QTest::addRow("%s row %d", mode.name, row) << mode.clicks << row;
    }

    void anyTextInAnyBox()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, row);
        const QStringList texts{"",     " ",    "abc",   "1/0", "/",  "-",   "1e400",           "-1e38",
                                "nan",  "-inf", "1 2/0", "0/0", "-7", "3 /", QString(300, '9'), "1,5",
                                "\t(2)"};
        Window w;
        w.clickAll(clicks);
        // The box must be visible in that mode, or the text would go into an input the calculation
        // does not read.
        QVERIFY(w.text1(row)->isVisibleTo(&w.window));
        // A first calculation gives a caption to compare against when a later text is refused.
        w.calculate();
        for (const QString& text : texts) {
            const QString before = w.priceCaption();
            // Clearing before each text leaves only that text's prompts to judge.
            w.prompter.clear();
            w.text1(row)->setText(text);
            w.calculate();
            // A search that does not converge says so and goes on; anything else stops.
            const bool stopped =
                std::any_of(w.prompter.asked().begin(), w.prompter.asked().end(), [](const PromptRequest& r) {
                    return r.icon == PromptIcon::Critical && !r.text.startsWith("Unable to Converge")
                        && !r.text.startsWith("Iteration Limit");
                });
            const QString after = w.priceCaption();
            if (stopped)
                QCOMPARE(after, before);
            else
                QVERIFY2(after.startsWith("Price : ") || after.startsWith("Implied Volatility : ")
                             || after.startsWith("Unable to Converge"),
                         qPrintable(text + " gave " + after));
            // Whatever the text, the button must be enabled again for the next click.
            QVERIFY(control<QPushButton>(w.window, "rfrsh")->isEnabled());
        }
    }
};

QTEST_MAIN(TestOptionCalculate)
#include "test_option_calculate.moc"
