// SPDX-License-Identifier: MIT
#include "messaging/MessagingModel.h"

#include "common/Prompt.h"
#include "common/numeric/classLocale.h"
#include "messaging/NoticeColours.h"
#include "net/MarketConnection.h"
#include "trading/state/MarketClock.h"

namespace orb {
namespace {

using namespace notice;

// A notice on `first`, or on `second` when the label shows `first`
// already: a repeated notice is visibly new.
void alternate(LabelText& label, const QString& text, Rgb first, Rgb second)
{
    // Alternates the background: a label on `first` goes to `second`, and a label on any other
    // colour goes to `first`. A repeat of the same notice therefore flips between the two colours.
    label.caption = text;
    label.background = label.background == first ? second : first;
}

void show(LabelText& label, const QString& text, Rgb background)
{
    label.caption = text;
    label.background = background;
}

// A missing field reads as one shared empty string, so a short message never indexes past the
// list.
const QString& field(const QStringList& fields, qsizetype i)
{
    static const QString none;
    return i < fields.size() ? fields[i] : none;
}

}  // namespace

// Both the update label and the status label start out reading "Status".
MessagingModel::MessagingModel()
{
    lblMsgUpdate_.caption = QStringLiteral("Status");
    lblStatus_.caption = QStringLiteral("Status");
    // Nothing can be sent before the server says whether messaging is on.
    sendingEnabled_ = false;
    forecastEnabled_ = false;
    forecastTextEnabled_ = false;
}

// Returning the request resets it to None, so each show, hide or minimise is carried out once.
WindowRequest MessagingModel::takeRequest()
{
    const WindowRequest request = request_;
    request_ = WindowRequest::None;
    return request;
}

QString MessagingModel::label1() const
{
    // text1_ is cut to maxText by setMessageText, so the count only runs from 50 down to 0. For
    // example, 12 typed characters give 38.
    return QStringLiteral("Enter message. Characters remaining: ") + QString::number(maxText - text1_.size());
}

void MessagingModel::appendLog(const QString& from, const QString& status, const QString& message,
                               const MarketClock& clock)
{
    // The pending trial and period, once set from the clock, stay for the
    // rows that follow.
    if (pendingTrial_.isEmpty())
        pendingTrial_ = QString::number(clock.trial);
    if (pendingPeriod_.isEmpty())
        pendingPeriod_ = QString::number(clock.period);
    // The time column comes from the clock's remaining time on every row; only the trial and
    // period can be pending ones.
    pushLog({pendingTrial_, pendingPeriod_, QString::number(clock.timeRem), from, status, message});
}

void MessagingModel::pushLog(MessagingLogRow row)
{
    log_.push_back(std::move(row));
    // At most maxLogRows rows are kept, and the oldest goes first; both the log revision and the
    // general revision are bumped.
    if (log_.size() > maxLogRows)
        log_.pop_front();
    ++logRevision_;
    changed();
}

void MessagingModel::clearArrived()
{
    lblMsgArrived_.caption.clear();
    // An emptied arrival label takes the update label's current background. Accept and Reject are
    // switched off with it.
    lblMsgArrived_.background = lblMsgUpdate_.background;
    answerEnabled_ = false;
}

void MessagingModel::enableSending(bool enabled)
{
    sendingEnabled_ = enabled;
    // Switching sending off also throws away whatever the trader had typed.
    if (!enabled)
        text1_.clear();
}

void MessagingModel::gotSMS(const QString& fromRazidi, const QString& strMsg, const QString& msgTrial,
                            const QString& msgPeriod)
{
    QString text = strMsg;
    QString notice;
    // Sender "0" is anonymous: the text before the first '%' is the message, and the text after
    // it, up to the next '%', replaces the notice when it is not empty. For example, "Hi%Tip%"
    // gives the message "Hi" under the notice "Tip".
    if (fromRazidi == QLatin1String("0")) {
        notice = QStringLiteral("Anonymous message received.");
        const qsizetype mark = strMsg.indexOf(QLatin1Char('%'));
        if (mark >= 0) {
            text = strMsg.left(mark);
            const QString title = strMsg.mid(mark + 1).section(QLatin1Char('%'), 0, 0);
            if (!title.isEmpty())
                notice = title;
        }
    } else {
        notice = QStringLiteral("Message received from Razidi ") + fromRazidi;
    }
    // A later message replaces one not answered yet.
    pendingText_ = text;
    pendingTrial_ = msgTrial;
    pendingPeriod_ = msgPeriod;
    pendingSender_ = fromRazidi;
    alternate(lblMsgArrived_, notice + QStringLiteral("  Do you want to accept it?"), lightCyan, lightGreen);
    answerEnabled_ = true;
    changed();
}

void MessagingModel::gotRazidiList(const QString& strList)
{
    // The new list replaces every recipient, and all of them start unselected; readTraderList caps
    // how many there are.
    recipients_.clear();
    for (TraderListRow& row : readTraderList(strList))
        recipients_.push_back({std::move(row.id), std::move(row.name), false});
    ++recipientsRevision_;
    changed();
}

void MessagingModel::smsAccepted(const QString& byRazidi)
{
    show(lblStatus_, QStringLiteral("Razidi ") + byRazidi + QStringLiteral(" read your message"), lightGreen);
    changed();
}

void MessagingModel::smsRejected(const QString& byRazidi)
{
    show(lblStatus_, QStringLiteral("Razidi ") + byRazidi + QStringLiteral(" declined to read your message"), lightRed);
    changed();
}

void MessagingModel::endMsg()
{
    answerEnabled_ = false;
    lblMsgArrived_.caption.clear();
    pendingText_.clear();
    // Ending a message drops the unanswered one and asks the window to minimise.
    request_ = WindowRequest::Minimise;
    changed();
}

void MessagingModel::msgMsg(const QString& msgRec)
{
    alternate(lblMsgUpdate_, msgRec, lightGreen, lightCyan);
    changed();
}

void MessagingModel::setMessaging(const QString& msgType)
{
    clearArrived();
    lblMsgUpdate_.caption.clear();
    bottomVisible_ = true;
    // Only "Yes" or "yes" turns sending on; any other value turns it off and clears the typed
    // text.
    enableSending(msgType == QLatin1String("Yes") || msgType == QLatin1String("yes"));
    changed();
}

void MessagingModel::forecastMessage(const QStringList& fields, bool& messagingEnabled, const MarketClock& clock)
{
    const QString& header = field(fields, 0);
    if (header == QLatin1String("frc_enable")) {
        // messagingEnabled is the caller's flag, which is set here when a forecast opens a window
        // that messaging had left closed.
        if (!messagingEnabled) {
            // Opened for forecasting only.
            enableSending(false);
            messagingEnabled = true;
        }
        // The trial and period come from fields 3 and 4 only when there are at least five fields.
        // Otherwise they are cleared, so appendLog falls back to the clock.
        pendingTrial_ = fields.size() < 5 ? QString() : fields[3];
        pendingPeriod_ = fields.size() < 5 ? QString() : fields[4];
        bottomVisible_ = false;
        forecastEnabled_ = true;
        forecastTextEnabled_ = true;
        txtForecast_.clear();
        lblMsgUpdate_.caption.clear();
        request_ = WindowRequest::Show;
    } else if (header == QLatin1String("frc_disable")) {
        forecastEnabled_ = false;
        forecastTextEnabled_ = false;
        request_ = WindowRequest::Hide;
    } else if (header == QLatin1String("frc_question")) {
        txtForecast_.clear();
        lblMsgUpdate_.caption.clear();
        alternate(lblMsgArrived_, field(fields, 2), lightYellow, lightMagenta);
        forecastEnabled_ = true;
    } else if (header == QLatin1String("frc_stats")) {
        alternate(lblMsgUpdate_, field(fields, 2), lightCyan, lightGreen);
        appendLog(QStringLiteral("Market"), QStringLiteral("Stats"), field(fields, 2), clock);
    } else if (header == QLatin1String("frc_hide")) {
        request_ = WindowRequest::Hide;
    } else if (header == QLatin1String("frc_clear")) {
        log_.clear();
        ++logRevision_;
        txtForecast_.clear();
        lblMsgUpdate_.caption.clear();
    } else {
        // An unknown header changes nothing and bumps no revision.
        return;
    }
    changed();
}

void MessagingModel::accept(MarketConnection& connection, const MarketClock& clock)
{
    // The reply names the pending sender and echoes the pending text. The log row then uses the
    // trial and period that came with the message.
    connection.sendRazidiMessage(QStringLiteral("smsaccept"), pendingSender_, pendingText_);
    show(lblStatus_, QStringLiteral("Message received"), lightCyan);
    appendLog(pendingSender_, QStringLiteral("Received"), pendingText_, clock);
    clearArrived();
    changed();
}

void MessagingModel::reject(MarketConnection& connection)
{
    connection.sendRazidiMessage(QStringLiteral("smsreject"), pendingSender_, pendingText_);
    // pendingText_ is cleared here because clearArrived leaves it untouched.
    pendingText_.clear();
    clearArrived();
    changed();
}

void MessagingModel::requestList(MarketConnection& connection)
{
    connection.sendRazidiMessage(QStringLiteral("smslist"), QStringLiteral("dummy"));
}

void MessagingModel::toggleRecipient(int row)
{
    // row is 1-based; a row of 0 or past the end is ignored.
    if (row < 1 || static_cast<std::size_t>(row) > recipients_.size())
        return;
    Recipient& r = recipients_[static_cast<std::size_t>(row) - 1];
    r.selected = !r.selected;
    ++recipientsRevision_;
    changed();
}

void MessagingModel::clearRecipients()
{
    for (Recipient& r : recipients_)
        r.selected = false;
    ++recipientsRevision_;
    changed();
}

// Only what really went out is reported as sent: a message to nobody, or
// past the connection's send limit, is said to be so.
void MessagingModel::send(MarketConnection& connection, const MarketClock& clock)
{
    std::vector<Recipient*> chosen;
    for (Recipient& r : recipients_) {
        // Only selected recipients with an ID are sent to; selected rows with an empty ID are
        // skipped.
        if (r.selected && !r.id.isEmpty())
            chosen.push_back(&r);
    }
    if (text1_.isEmpty() || chosen.empty()) {
        show(lblStatus_,
             text1_.isEmpty() ? QStringLiteral("Type a message first") : QStringLiteral("Choose at least one receiver"),
             lightRed);
        changed();
        return;
    }
    if (!connection.isConnected()) {
        // Offers to log in again; nothing goes out.
        connection.sendRazidiMessage(QStringLiteral("smstext"), chosen.front()->id, text1_);
        return;
    }
    std::size_t sent = 0;
    // Messages go out in list order while the connection's count stays under its limit. For
    // example, if room is left for two of three chosen recipients, two go out and the status reads
    // "Sent to 2 of 3".
    while (sent < chosen.size() && connection.sendCount() < MarketConnection::sendLimit)
        connection.sendRazidiMessage(QStringLiteral("smstext"), chosen[sent++]->id, text1_);
    if (sent == 0) {
        show(lblStatus_, QStringLiteral("Too many messages at once: send again in a moment"), lightRed);
        changed();
        return;
    }
    if (sent == chosen.size()) {
        show(lblStatus_, QStringLiteral("Message sent"), lightCyan);
    } else {
        // The rest stay chosen for the next Send.
        for (std::size_t k = 0; k < sent; ++k)
            chosen[k]->selected = false;
        ++recipientsRevision_;
        // The log row is written on a full or partial send alike, and it uses the clock rather
        // than any pending trial and period.
        show(lblStatus_, QStringLiteral("Sent to %1 of %2: send again for the rest").arg(sent).arg(chosen.size()),
             lightRed);
    }
    // A sent message is logged under the clock's trial and period.
    pushLog({QString::number(clock.trial), QString::number(clock.period), QString::number(clock.timeRem),
             QStringLiteral("Me"), QStringLiteral("Sent"), text1_});
}

void MessagingModel::submitForecast(Prompter& prompter, MarketConnection& connection, const classLocale& locale,
                                    const MarketClock& clock)
{
    double value = 0;
    // A forecast that does not read as a number under the locale sends nothing. The warning
    // alternates between red and magenta on each failed try.
    if (!locale.toNumber(txtForecast_, value)) {
        alternate(lblMsgUpdate_, QStringLiteral("Only numeric forecasts are permitted"), lightRed, lightMagenta);
        changed();
        return;
    }
    // If the trader declines the confirmation, the text and the controls are left as they were.
    if (!prompter.confirm(QStringLiteral("Please confirm your forecast.  You cannot change the forecast after you "
                                         "submit it.  Are you sure you want to submit it?")))
        return;
    // The update label is emptied and turned grey once the forecast goes out.
    show(lblMsgUpdate_, QString(), grey);
    connection.sendRazidiMessage(QStringLiteral("frc_forecast"), txtForecast_);
    // One forecast per question.
    forecastEnabled_ = false;
    appendLog(QStringLiteral("Me "), QStringLiteral("Forecast"), txtForecast_, clock);
}

}  // namespace orb
