// SPDX-License-Identifier: MIT
#include "net/login/LoginController.h"

#include "common/AppError.h"
#include "common/Cp1252.h"
#include "common/ErrorReport.h"
#include "common/Prompt.h"
#include "info/CurlTransfer.h"
#include "net/MarketConnection.h"
#include "net/login/DemoList.h"
#include "net/login/IpFile.h"
#include "net/login/TradingNameCheck.h"
#include "trading/state/ClientState.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace orb {

// Runs the login window and watches the connection afterwards. The connect click checks the
// trading name and the port, then starts a ConnectAttempt on the market socket. When the attempt
// finishes, a success sends the login and the real names, and either way the Timer1 watchdog
// starts. The watchdog offers a reconnection, or ends the program, once the socket is no longer
// connected. The form fields, the demo list and the IP list are kept here and announced by signals
// for the window to show.
Q_LOGGING_CATEGORY(lcLogin, "orb.login")

namespace {

const QString version = QStringLiteral("v8.5");
// Caps on what is read from the IP file and downloaded as the demo list, one MiB each.
constexpr qint64 maxIpFileBytes = qint64{1024} * 1024;
constexpr qint64 maxDemoListBytes = qint64{1024} * 1024;

}  // namespace

LoginController::LoginController(ClientState& state, MarketConnection& connection, Prompter& prompter,
                                 ErrorReporter& reporter, QuitCallback quit, LoginSettings settings, QObject* parent)
    : QObject(parent)
    , state_(state)
    , connection_(connection)
    , prompter_(prompter)
    , reporter_(reporter)
    , quit_(std::move(quit))
    , settings_(std::move(settings))
    , attempt_(connection.wsRazidi())
{
    timer1_.setObjectName(QStringLiteral("Timer1"));
    connect(&timer1_, &QTimer::timeout, this, &LoginController::Timer1_Timer);
    connect(&attempt_, &ConnectAttempt::captionChanged, this, &LoginController::setCaption);
    connect(&attempt_, &ConnectAttempt::finished, this, &LoginController::onAttemptFinished);
}

void LoginController::setCaption(const QString& caption)
{
    caption_ = caption;
    Q_EMIT captionChanged(caption_);
}

// Prefers the socket's own local address when connected, then the first non-loopback IPv4
// interface address, and otherwise the loopback address.
QString LoginController::localAddress() const
{
    const QTcpSocket& socket = connection_.wsRazidi();
    if (socket.state() == QAbstractSocket::ConnectedState)
        return socket.localAddress().toString();
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

void LoginController::showLocalCaption()
{
    setCaption(QStringLiteral("Local IP=") % localAddress() % QStringLiteral(" Version: ") % version);
}

double LoginController::random() const
{
    // A random source in the settings replaces the global generator, so demo trader numbers can be
    // fixed.
    return settings_.random ? settings_.random() : QRandomGenerator::global()->generateDouble();
}

void LoginController::Form_Load()
{
    showLocalCaption();
    form_.host = localAddress();
    Q_EMIT formChanged();
    // false: a missing or unreadable IP file is passed over without telling the trader.
    readIPFile(false);
    if (settings_.demoListUrl.isEmpty())
        return;
    // A failed demo-list download only writes a warning to the log, and the login window still
    // opens.
    try {
        orbDemos(settings_.demoListUrl);
    } catch (const AppError& e) {
        qCWarning(lcLogin) << "demo list not loaded:" << e.description;
    }
}

void LoginController::cmdConnect_Click()
{
    if (const Check name = checkTradingName(form_.tradingName); !name) {
        prompter_.tell(name.refusal());
        return;
    }
    // A click while connected or while an attempt runs does nothing, so repeated clicks start only
    // one attempt.
    if (connection_.isConnected() || attempt_.running())
        return;
    if (const Check name = checkReservedName(form_.tradingName); !name) {
        prompter_.tell(name.refusal());
        return;
    }
    form_.tradingName = form_.tradingName.trimmed();
    form_.password = form_.password.trimmed();
    Q_EMIT formChanged();

    connection_.wsRazidi().abort();
    state_.session.serverAddress = form_.host;

    bool ok = false;
    const int port = form_.port.trimmed().toInt(&ok);
    // Example: ' 8080 ' trims to 8080 and passes; '0', '70000' or 'abc' reset the field to the
    // default port and stop there.
    if (!ok || port < 1 || port > 65535) {
        prompter_.tell(QStringLiteral("Invalid Port Number, please consult your login instructions or "
                                      "leave it at the default value"),
                       PromptIcon::Critical);
        form_.port = QString::number(LoginForm::defaultPort);
        Q_EMIT formChanged();
        return;
    }
    portNumber_ = port;
    attempt_.start(form_.host.trimmed(), static_cast<quint16>(port), settings_.connectTimeoutMs,
                   settings_.retryPauseMs);
}

void LoginController::onAttemptFinished(bool connected)
{
    if (connected) {
        showLocalCaption();
        sendLogin();
    }
    // The watchdog starts whether or not the attempt connected; after a failed attempt the socket
    // is unconnected, so the next tick treats it as a lost connection and asks about reconnecting.
    timer1_.start(settings_.watchdogIntervalMs);
    Q_EMIT connectAttemptFinished(connected);
}

void LoginController::sendLogin()
{
    const QString& name = form_.tradingName;
    // The count is reset before each message, so the login and every real name stay under the send
    // limit however many names there are.
    connection_.resetSendCount();
    connection_.sendRazidiMessage(QStringLiteral("name"), name, form_.password, version, QString());
    state_.session.tradingName = name;
    state_.session.lblTradNameCaption = QStringLiteral("Trading Name: ") + name;
    state_.dirty.markWindow();
    Q_EMIT tradingWindowWanted();

    for (int i = 0; i < int(form_.realNames.size()); ++i) {
        // A connection lost on the way is the watchdog's business; sending
        // on would only repeat the network-interruption question.
        if (!connection_.isConnected())
            break;
        connection_.resetSendCount();
        if (!form_.realNames[i].isEmpty())
            connection_.sendRazidiMessage(QStringLiteral("realname"), form_.realNames[i],
                                          MarketConnection::leadingBlank(i + 1));
    }
    Q_EMIT loginWindowDone();
}

void LoginController::loginRefused()
{
    // The watchdog stops first, so the abort is not taken for a lost connection.
    timer1_.stop();
    connection_.wsRazidi().abort();
}

void LoginController::Timer1_Timer()
{
    // A running attempt is not a lost connection: it ends by itself.
    if (connection_.isConnected() || attempt_.running())
        return;
    // The timer is stopped before the question, so no tick runs while the trader is being asked.
    timer1_.stop();
    connection_.wsRazidi().abort();
    ++reconnectCount_;
    // Once maxConnectionLosses losses are counted, the program ends without asking; nothing here
    // resets the count, so it covers the whole run.
    if (reconnectCount_ < maxConnectionLosses) {
        const PromptAnswer answer =
            prompter_.ask({QStringLiteral("The connection to the market has been lost.  Click OK to attempt to "
                                          "reconnect, Cancel to end"),
                           QStringLiteral("Orbmarket"), PromptIcon::None, PromptButtons::OkCancel});
        if (answer == PromptAnswer::Ok)
            cmdConnect_Click();
        else
            endProgram(0);
        return;
    }
    prompter_.tell(
        QStringLiteral("The connection to the market has been lost and re-connect attempts have not held the "
                       "connection.  This can happen if multiple networking connections, e.g. an ISP and a modem, "
                       "are both running on this computer.  The ORB Razidi will now quit. Please re-run the ORB "
                       "Razidi after checking your network connections"));
    endProgram(0);
}

void LoginController::fillDemoLogin(const QString& host, quint16 port, const QString& tradingName,
                                    const QString& password)
{
    form_.host = host;
    form_.port = QString::number(port);
    form_.tradingName = tradingName;
    form_.password = password;
    // Real names are cleared, so a demo login sends none.
    for (QString& realName : form_.realNames)
        realName.clear();
    Q_EMIT formChanged();
}

void LoginController::cmdORBDemo_Click()
{
    // Example: random 0.5 gives trader 100, so the name is Razidi100 and the password is
    // demoPassword with an empty prefix and 100.
    const int n = traderNumber(random(), 90, 110);
    fillDemoLogin(settings_.demoServer, settings_.demoPort, QStringLiteral("Razidi") + QString::number(n),
                  demoPassword(QString(), n));
    cmdConnect_Click();
}

void LoginController::cmdSiteConnect_Click()
{
    const auto answer =
        prompter_.input(QStringLiteral("Please enter the ") % settings_.siteName % QStringLiteral(" password"),
                        QStringLiteral("Orbmarket"));
    // A cancelled input counts as a wrong password.
    if (!answer || *answer != settings_.sitePassword) {
        prompter_.tell(QStringLiteral("The ") % settings_.siteName % QStringLiteral(" password is invalid"),
                       PromptIcon::Critical);
        return;
    }
    // Trader numbers 86 to 150.
    const int n = traderNumber(random(), 86, 151);
    fillDemoLogin(settings_.siteServer, settings_.demoPort, QStringLiteral("Razidi") + QString::number(n),
                  demoPassword(QString(), n));
    cmdConnect_Click();
}

void LoginController::cmbORBDemo_Click(int index)
{
    // Entry 0 is the instruction and has no line of its own, so it is ignored, and so is any index
    // past the list.
    if (index <= 0 || index >= demoLines_.size())
        return;
    const auto choice = demoChoice(demoLines_[index], random());
    if (!choice)
        return;
    form_.host = choice->host;
    form_.port = choice->port;
    // Only auto lines bring a login; other lines keep the name and password the trader typed.
    if (choice->login) {
        form_.tradingName = choice->login->tradingName;
        form_.password = choice->login->password;
    }
    Q_EMIT formChanged();
}

void LoginController::readIPFile(bool clickFLAG)
{
    const QString& dir = settings_.configDir;
    if (dir.size() < 2) {
        // clickFLAG decides whether a failure is told to the trader; at form load every failure
        // passes silently.
        if (clickFLAG)
            prompter_.tell(QStringLiteral("Unable to locate the Windows System folder"));
        return;
    }
    QFile file(dir + QStringLiteral("/orbIP.txt"));
    if (!file.exists()) {
        if (clickFLAG)
            prompter_.tell(QStringLiteral("The file orbIP.txt in the Windows System directory was not found"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (clickFLAG)
            reporter_.reportError(
                AppError(AppError::PathFileAccess, QStringLiteral("Path/File access error: ") + file.fileName()));
        return;
    }
    // At most maxIpFileBytes are read, and the rest of a larger file is ignored.
    ipList_ = parseIpFile(QString::fromLocal8Bit(file.read(maxIpFileBytes)));
    Q_EMIT ipListChanged();
}

void LoginController::orbDemos(const QString& URL)
{
    if (URL.isEmpty())
        throw AppError(AppError::General, QStringLiteral("the demo list needs an address"));
    curl::HttpRequest request;
    request.url = URL;
    request.agent = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (request.agent.isEmpty())
        request.agent = QStringLiteral("orbrazidi");
    request.maxBytes = maxDemoListBytes;
    // Only a transfer with no handle or with no opened address throws; every other outcome passes
    // its body on to applyDemoList.
    const curl::HttpResult result = curl::httpGet(request);
    if (result.outcome == curl::HttpResult::Outcome::NoHandle)
        throw AppError(AppError::Application, QStringLiteral("An error occurred calling InternetOpen function"));
    if (result.outcome == curl::HttpResult::Outcome::NotOpened)
        throw AppError(AppError::Application, QStringLiteral("An error occurred calling InternetOpenUrl function"));
    applyDemoList(fromCp1252({result.body.constData(), static_cast<std::size_t>(result.body.size())}));
}

void LoginController::applyDemoList(const QString& text)
{
    auto list = parseDemoList(text, settings_.demoServer, settings_.demoPort);
    // Text too short to parse leaves the current demo list in place.
    if (!list)
        return;
    demoLines_ = std::move(list->lines);
    demoEntries_ = std::move(list->entries);
    Q_EMIT demoListChanged();
}

bool LoginController::leaveTradingWindow(bool closeSocket)
{
    // The exit question is asked only while connected; answering No keeps the trading window open
    // and returns false.
    if (connection_.isConnected()
        && !prompter_.confirm(QStringLiteral("Are you sure you want to exit?  The market is running."),
                              PromptButtons::YesNo, PromptIcon::None))
        return false;
    timer1_.stop();
    Q_EMIT leaving();
    // The count is reset so the send limit cannot refuse the logout.
    connection_.resetSendCount();
    connection_.sendLogout();
    // disconnectFromHost, unlike abort, writes pending bytes such as the logout before it closes.
    if (closeSocket)
        connection_.wsRazidi().disconnectFromHost();
    endProgram(0);
    return true;
}

void LoginController::endProgram(int exitCode)
{
    // The watchdog stops first, so it cannot report a lost connection while the program ends.
    timer1_.stop();
    if (quit_)
        quit_(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

}  // namespace orb
