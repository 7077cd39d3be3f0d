// SPDX-License-Identifier: MIT
// The summary and experiment messages through the dispatcher into the
// state, under a point and a comma locale.
#include "tests/support/CoreClient.h"

#include <QTest>

using namespace orb;

namespace {

// The inherited constructors let a fixture run under a chosen locale.
struct Fixture : test::CoreClient {
    using CoreClient::CoreClient;

    // Sends each payload with the next message number.
    void send(const QStringList& payloads)
    {
        for (const QString& p : payloads) {
            // Each "#N#" becomes the next number, starting at 1, so no message repeats the
            // previous number and gets dropped as a duplicate.
            const QString numbered = QString(p).replace(QStringLiteral("#N#"), QStringLiteral("#%1#").arg(++number));
            dispatcher.ProcessMessage(numbered.toStdString());
        }
    }

    int number = 0;
};

// Returns the summary text stored for (period, line), or an empty string when none is stored.
QString cell(const ClientState& state, int period, int line)
{
    const auto it = state.summary.cells.find({period, line});
    return it == state.summary.cells.end() ? QString() : it->second;
}

}  // namespace

class TestSummaryHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsAreStoredWithEveryElementDecoded_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("security");
        // Each element is decoded on its own in the fixture's locale: "^1000'5" becomes "1000.5"
        // or "1000,5", while a non-number such as "x" is kept as it is.
        QTest::newRow("point") << QLocale::c() << "1000.5%1010%1200"
                               << "4%10%x%30.25";
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "1000,5%1010%1200"
                               << "4%10%x%30,25";
    }
    void cellsAreStoredWithEveryElementDecoded()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, cash);
        QFETCH(QString, security);
        Fixture f(locale);
        f.send({"nperiod#N#^3", "support_cash_new#N#^2#^1000'5%^1010%^1200",
                "support_security_3#N#^2#^1#^4%^10%x%^30'25"});
        QCOMPARE(cell(f.state, 2, 0), cash);
        QCOMPARE(cell(f.state, 2, 1), security);
        QVERIFY(f.prompter.asked().empty());
    }

    void badCellsAreReportedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("period beyond the trial") << "support_cash_new#N#^4#^1%^2%^3";
        QTest::newRow("negative period") << "support_cash_3#N#^-1#^1%^2%^3";
        QTest::newRow("security 0 would be the cash line") << "support_security_new#N#^1#^0#^1";
        QTest::newRow("security not a number") << "support_security_new#N#^1#abc#^1";
        QTest::newRow("value missing") << "support_security_new#N#^1#^2";
        QTest::newRow("cell outside the experiment grid") << "exptsummary#N#^5#^0#x";
        QTest::newRow("experiment cell text missing") << "exptheader#N#^0#^0";
    }
    void badCellsAreReportedAndChangeNothing()
    {
        QFETCH(QString, payload);
        Fixture f;
        // Three periods and a 2 x 2 experiment grid set the limits each bad payload breaks, for
        // example period 4 or experiment row 5.
        f.send({"nperiod#N#^3", "initexptsummary#N#^2#^2"});
        const auto experiment = f.state.summaryDisplays.experiment.revision();
        f.send({payload});
        // Each bad payload gives exactly one report, stores no summary cell and leaves the
        // experiment grid's revision unchanged.
        QCOMPARE(f.prompter.asked().size(), std::size_t(1));
        QVERIFY(f.state.summary.cells.empty());
        QCOMPARE(f.state.summaryDisplays.experiment.revision(), experiment);
        f.send({"support_cash_new#N#^1#^1%^2%^3"});  // the next message is handled
        // A valid message right afterwards is stored, so the failure did not stop handling.
        QCOMPARE(cell(f.state, 1, 0), QStringLiteral("1%2%3"));
    }

    void showMessagesAskForTheirLayout()
    {
        Fixture f;
        // support_show_new asks for the Current layout of period 2. support_show_3 switches the
        // pending request to Extended and keeps the period as text.
        f.send({"support_show_new#N#^2"});
        QVERIFY(f.state.summaryDisplays.pendingSummary);
        QCOMPARE(f.state.summaryDisplays.pendingSummary->style, SummaryStyle::Current);
        QCOMPARE(f.state.summaryDisplays.pendingSummary->period, 2);
        f.send({"support_show_3#N#^3"});
        QCOMPARE(f.state.summaryDisplays.pendingSummary->style, SummaryStyle::Extended);
        QCOMPARE(f.state.summaryDisplays.pendingSummary->periodText, QStringLiteral("3"));
    }

    void experimentGrid_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        QTest::newRow("sized and shown") << "^3#^4" << 3 << true;
        // A size with zero, negative or non-numeric parts is ignored silently: the grid stays at 0
        // rows and no show is requested.
        QTest::newRow("zero rows: ignored") << "^0#^4" << 0 << false;
        QTest::newRow("negative columns: ignored") << "^3#^-2" << 0 << false;
        QTest::newRow("not numbers: ignored") << "x#y" << 0 << false;
    }
    void experimentGrid()
    {
        QFETCH(QString, size);
        QFETCH(int, rows);
        QFETCH(bool, shown);
        Fixture f;
        f.send({"initexptsummary#N#" + size});
        QCOMPARE(f.state.summaryDisplays.experiment.rows(), rows);
        QCOMPARE(f.state.summaryDisplays.experimentShowRequested, shown);
        QVERIFY(f.prompter.asked().empty());
        if (!shown)
            return;
        // Header and summary cells share one grid. "^12'5" is stored as "12.5".
        f.send({"exptheader#N#^0#^1#Trader", "exptsummary#N#^2#^3#^12'5"});
        QCOMPARE(f.state.summaryDisplays.experiment.cell(0, 1), QStringLiteral("Trader"));
        QCOMPARE(f.state.summaryDisplays.experiment.cell(2, 3), QStringLiteral("12.5"));
    }
};

QTEST_GUILESS_MAIN(TestSummaryHandlers)
#include "test_summary_handlers.moc"
