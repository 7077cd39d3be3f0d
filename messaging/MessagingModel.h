// SPDX-License-Identifier: MIT
#pragma once

#include "messaging/TraderList.h"
#include "messaging/WindowRequest.h"
#include "trading/state/LabelText.h"

#include <QStringList>

#include <cstdint>
#include <deque>
#include <vector>

namespace orb {

class MarketConnection;
class Prompter;
class classLocale;
struct MarketClock;

// One row of the messaging window's log.
struct MessagingLogRow {
    QString trial;
    QString period;
    QString time;
    QString from;
    QString status;
    QString message;
};

// One trader the messaging window can write to.
struct Recipient {
    QString id;
    QString name;
    bool selected = false;  // its "Select" cell reads "Yes"
};

// The messaging window as data: messages between traders and the
// instructor's forecast questions, the log of both, and what each control
// shows. The dispatcher calls the operations named after the messages; the
// window calls the trader's actions and shows the rest. Colours alternate
// between two on each new notice, so a repeated notice is visibly new.
class MessagingModel {
public:
    static constexpr int maxText = 50;
    // The log keeps its latest rows; a server cannot grow it without end.
    static constexpr std::size_t maxLogRows = 2000;

    MessagingModel();

    // From the server.
    // "messaging" shows the window when messaging is on and hides it when off.
    void requestWindow(WindowRequest request) { request_ = request; }
    void gotSMS(const QString& fromRazidi, const QString& strMsg, const QString& msgTrial, const QString& msgPeriod);
    void gotRazidiList(const QString& strList);
    void smsAccepted(const QString& byRazidi);
    void smsRejected(const QString& byRazidi);
    void endMsg();
    void msgMsg(const QString& msgRec);
    void setMessaging(const QString& msgType);
    // fields: the message as split, 0 the header, 1 its number, 2 on the
    // items. "frc_enable" may switch messaging on for forecasting only.
    void forecastMessage(const QStringList& fields, bool& messagingEnabled, const MarketClock& clock);

    // The trader's actions.
    void accept(MarketConnection& connection, const MarketClock& clock);
    void reject(MarketConnection& connection);
    void requestList(MarketConnection& connection);
    // A click on the "Select" cell of data row `row` (1 the first).
    void toggleRecipient(int row);
    void clearRecipients();
    // As the trader types: the window shows it already.
    void setMessageText(const QString& text) { text1_ = text.left(maxText); }
    void clearMessageText()
    {
        text1_.clear();
        changed();
    }
    void send(MarketConnection& connection, const MarketClock& clock);
    void setForecastText(const QString& text) { txtForecast_ = text; }
    void submitForecast(Prompter& prompter, MarketConnection& connection, const classLocale& locale,
                        const MarketClock& clock);

    // What the window shows.
    const LabelText& lblMsgArrived() const { return lblMsgArrived_; }
    const LabelText& lblMsgUpdate() const { return lblMsgUpdate_; }
    const LabelText& lblStatus() const { return lblStatus_; }
    QString label1() const;  // the message box's caption with the characters left
    const QString& text1() const { return text1_; }
    const QString& txtForecast() const { return txtForecast_; }
    bool answerEnabled() const { return answerEnabled_; }  // Accept and Reject
    bool bottomVisible() const { return bottomVisible_; }  // the trader-to-trader part
    bool sendingEnabled() const { return sendingEnabled_; }
    bool forecastEnabled() const { return forecastEnabled_; }          // "Send Forecast"
    bool forecastTextEnabled() const { return forecastTextEnabled_; }  // its box
    const std::deque<MessagingLogRow>& log() const { return log_; }
    const std::vector<Recipient>& recipients() const { return recipients_; }
    const QString& pendingText() const { return pendingText_; }

    // Bumped on every change, so the window redraws only what changed; the
    // two lists have their own.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t logRevision() const { return logRevision_; }
    std::uint64_t recipientsRevision() const { return recipientsRevision_; }
    // Show, hide or minimise, once; the window takes it.
    WindowRequest takeRequest();

private:
    void changed() { ++revision_; }
    // A row under the pending trial and period (taken from the clock when
    // there are none).
    void appendLog(const QString& from, const QString& status, const QString& message, const MarketClock& clock);
    void pushLog(MessagingLogRow row);
    void clearArrived();
    void enableSending(bool enabled);

    LabelText lblMsgArrived_;
    LabelText lblMsgUpdate_;
    LabelText lblStatus_;
    QString text1_;
    QString txtForecast_;
    bool answerEnabled_ = false;
    bool bottomVisible_ = true;
    bool sendingEnabled_ = true;
    bool forecastEnabled_ = true;
    bool forecastTextEnabled_ = true;
    std::deque<MessagingLogRow> log_;
    std::vector<Recipient> recipients_;
    QString pendingText_;
    QString pendingTrial_;
    QString pendingPeriod_;
    QString pendingSender_;
    WindowRequest request_ = WindowRequest::None;
    std::uint64_t revision_ = 0;
    std::uint64_t logRevision_ = 0;
    std::uint64_t recipientsRevision_ = 0;
};

}  // namespace orb
