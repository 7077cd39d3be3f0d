// SPDX-License-Identifier: MIT
#pragma once

#include "net/login/ConnectAttempt.h"
#include "net/login/LoginForm.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace orb {

struct ClientState;
class ErrorReporter;
class MarketConnection;
class Prompter;

// The login and the watch over the connection, without widgets: the
// trading-name checks, the connection attempt, the login messages, the
// one-second watchdog with its reconnect question, the demo and site
// shortcuts, the address file and the demo list, and leaving the program.
// The login window shows form(), caption() and the two lists and calls the
// click handlers; the program ends only through the quit callback.
class LoginController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginController)

public:
    using QuitCallback = std::function<void(int exitCode)>;
    static constexpr int maxConnectionLosses = 5;

    LoginController(ClientState& state, MarketConnection& connection, Prompter& prompter, ErrorReporter& reporter,
                    QuitCallback quit, LoginSettings settings = {}, QObject* parent = nullptr);

    LoginForm& form() { return form_; }
    const LoginSettings& settings() const { return settings_; }
    const QString& caption() const { return caption_; }
    const QStringList& ipList() const { return ipList_; }
    const QStringList& demoEntries() const { return demoEntries_; }
    const QStringList& demoLines() const { return demoLines_; }
    int reconnectCount() const { return reconnectCount_; }
    int portNumber() const { return portNumber_; }
    bool connecting() const { return attempt_.running(); }
    const QTimer& Timer1() const { return timer1_; }

    // The caption with the local address, the address box, the address file
    // (silently) and the demo list when one is configured.
    void Form_Load();

    void cmdConnect_Click();
    void cmdExit_Click() { endProgram(0); }
    void cmdORBDemo_Click();
    void cmbORBDemo_Click(int index);
    void cmdSiteConnect_Click();
    void Timer1_Timer();

    // Fills the address list from orbIP.txt; clickFLAG: the trader asked, so
    // problems are reported.
    void readIPFile(bool clickFLAG);
    // Downloads the demo list and fills the demo entries; throws AppError.
    void orbDemos(const QString& URL);
    // The demo entries from a downloaded text.
    void applyDemoList(const QString& text);

    // Leaving the trading window: asks first while connected; false when the
    // trader stays. Otherwise logs out and ends the program.
    bool leaveTradingWindow(bool closeSocket);

    // Ends the program through the quit callback; the watchdog stops first.
    void endProgram(int exitCode);

    // The server refused the login ("badpassword", "logout") and kept the
    // connection: it is closed and the watchdog stopped, so that Connect logs
    // in afresh instead of finding the socket connected. No connection loss.
    void loginRefused();

Q_SIGNALS:
    void captionChanged(const QString& caption);
    void formChanged();
    void ipListChanged();
    void demoListChanged();
    // Logged in: the trading window shows its trading-name label and appears.
    void tradingWindowWanted();
    // The login window's part is done: it hides.
    void loginWindowDone();
    void connectAttemptFinished(bool connected);
    // The trader is leaving the program (after agreeing, before "logout"):
    // the spreadsheet link releases its workbook.
    void leaving();

private:
    void setCaption(const QString& caption);
    void showLocalCaption();
    QString localAddress() const;
    double random() const;
    void fillDemoLogin(const QString& host, quint16 port, const QString& tradingName, const QString& password);
    void onAttemptFinished(bool connected);
    void sendLogin();

    ClientState& state_;
    MarketConnection& connection_;
    Prompter& prompter_;
    ErrorReporter& reporter_;
    QuitCallback quit_;
    LoginSettings settings_;
    ConnectAttempt attempt_;
    QTimer timer1_;

    LoginForm form_;
    QString caption_ = QStringLiteral("Razidi Login");
    QStringList ipList_;
    QStringList demoEntries_;
    QStringList demoLines_;
    int reconnectCount_ = 0;
    int portNumber_ = LoginForm::defaultPort;
};

}  // namespace orb
