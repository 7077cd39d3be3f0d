// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace orb {

// Turns the program's argument list into a CommandLine. A Qt parser declares eleven options and
// processes the arguments, then each value is copied into the result. Help, version and unknown
// options are handled inside QCommandLineParser::process, which prints and exits. A bad --calc or
// --after does not stop the program here: it is left in the result's error text for the caller to
// report.
CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("orbRazidi: the trader's client for classroom and laboratory markets."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Market server address."),
                                  QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Market server port (26888)."),
                                  QStringLiteral("port"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Trading name."), QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."),
                                      QStringLiteral("password"));
    const QCommandLineOption connect(QStringLiteral("connect"),
                                     QStringLiteral("Press Connect once the login window is filled in."));
    const QCommandLineOption calculator(
        QStringLiteral("calculator"),
        QStringLiteral("Open one calculator without a market: option, treasury, futures or financial."),
        QStringLiteral("kind"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"), QStringLiteral("Save the windows as a PNG, then quit."), QStringLiteral("file"));
    // The default "5" means parser.value(after) yields "5" when --after is absent, so the range
    // check below always has text to read.
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Seconds before the screenshot (5)."),
                                   QStringLiteral("seconds"), QStringLiteral("5"));
    // This option may be repeated; parser.values returns each occurrence in the order given.
    const QCommandLineOption calc(
        QStringLiteral("calc"),
        QStringLiteral("Where Calc accepts the client (127.0.0.1:2002); give it again for more Calcs."),
        QStringLiteral("host:port"));
    const QCommandLineOption calcHeadless(
        QStringLiteral("calc-headless"),
        QStringLiteral("The Calc runs headless: workbooks the client opens there stay hidden."));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("At login, link the sheets \"Market Data\" and \"History\" of "
                                                 "this workbook, opened or created in Calc."),
                                  QStringLiteral("file"));
    parser.addOptions({host, port, name, password, connect, calculator, screenshot, after, calc, calcHeadless, link});
    parser.process(arguments);

    CommandLine out;
    out.host = parser.value(host);
    out.port = parser.value(port);
    out.name = parser.value(name);
    out.password = parser.value(password);
    out.connect = parser.isSet(connect);
    out.calculator = parser.value(calculator);
    out.screenshot = parser.value(screenshot);
    // The first bad endpoint returns at once, so link and afterSeconds keep their defaults, and
    // calc holds only the endpoints read before it.
    for (const QString& at : parser.values(calc)) {
        auto endpoint = sheet::parseCalcEndpoint(at);
        if (!endpoint) {
            out.error = QStringLiteral("--calc takes HOST:PORT, for example 127.0.0.1:2002");
            return out;
        }
        out.calc.push_back(*endpoint);
    }
    // With no --calc, one default-constructed endpoint is added, so calc is not empty whenever
    // parsing got past the loop above.
    if (out.calc.empty())
        out.calc.emplace_back();
    // --calc-headless is a single switch applied to every endpoint, the default one included, once
    // the list is complete.
    for (sheet::CalcEndpoint& endpoint : out.calc)
        endpoint.hiddenDocuments = parser.isSet(calcHeadless);
    out.link = parser.value(link);
    bool ok = false;
    // toInt clears ok for text such as "2.5" or "". For example, "--after 90" gives 90, while
    // "--after -1" parses but fails the range check.
    out.afterSeconds = parser.value(after).toInt(&ok);
    // 86400 seconds is one day. When error is set, afterSeconds still holds the rejected number.
    if (!ok || out.afterSeconds < 0 || out.afterSeconds > 86400)
        out.error = QStringLiteral("--after takes a number of seconds from 0 to 86400");
    return out;
}

}  // namespace orb
