// SPDX-License-Identifier: MIT
#include "messaging/PrivateTradeModel.h"

#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"
#include "messaging/NoticeColours.h"
#include "net/MarketConnection.h"

namespace orb {
namespace {

// A box's value when it reads as a number, else 0.
float boxValue(const QString& text, const classLocale& locale)
{
    // A non-numeric box reads as 0, which submit then rejects as not positive.
    return locale.isNumeric(text) ? safeSingle(text, locale) : 0;
}

}  // namespace

WindowRequest PrivateTradeModel::takeRequest()
{
    const WindowRequest r = request_;
    // The request is reset to None as it is taken, so each one is carried out once.
    request_ = WindowRequest::None;
    return r;
}

void PrivateTradeModel::prepare(const PrivateTradeSetup& setup)
{
    // Every control state, including which frames are enabled, is replaced by the setup.
    controls_ = setup;
    request(WindowRequest::Show);
}

void PrivateTradeModel::tradeConfirm(const Proposal& proposal, const classLocale& locale)
{
    // Answering a proposal disables the proposing part and enables the answering part.
    controls_.frame1Enabled = false;
    controls_.cmdSubmitEnabled = false;
    controls_.frame2Enabled = true;
    controls_.cmdAcceptEnabled = true;
    controls_.cmdRejectEnabled = true;
    proposal_ = proposal;
    // The quantity is the proposer's: at or below 0 he sells to this trader.
    const float q = safeSingle(proposal.sQ, locale);
    // A zero or negative proposed quantity is a purchase here. For example, sQ "-3" reads
    // "purchase of 3" on red, and "2" reads "sale of 2" on cyan.
    const bool purchase = q <= 0;
    const QString quantity = formatUpToFiveDecimals(purchase ? -static_cast<double>(q) : q, locale.decimalSeparator());
    controls_.lblTradeMessage =
        (purchase ? QStringLiteral("Please confirm the purchase of ") : QStringLiteral("Please confirm the sale of "))
        + quantity + QStringLiteral(" units of security ") + proposal.sSno + QStringLiteral(" from Razidi ")
        + proposal.sID + QStringLiteral(" at price ") + proposal.sP;
    frame2Background_ = purchase ? notice::lightRed : notice::lightCyan;
    request(WindowRequest::Show);
}

void PrivateTradeModel::gotRazidiList(const QString& strList)
{
    // A new list replaces the old one and bumps the revision, without asking the window to show.
    counterparties_ = readTraderList(strList);
    ++revision_;
}

void PrivateTradeModel::setBoxes(const QString& id, const QString& sno, const QString& price, const QString& qty,
                                 bool buy)
{
    // The boxes are stored as typed and bump no revision: the window already shows them.
    txtID_ = id;
    controls_.txtSno = sno;
    txtPrice_ = price;
    txtQty_ = qty;
    buy_ = buy;
}

void PrivateTradeModel::chooseCounterparty(int row)
{
    // row is 1-based; a row of 0 or past the end is ignored.
    if (row < 1 || static_cast<std::size_t>(row) > counterparties_.size())
        return;
    txtID_ = counterparties_[static_cast<std::size_t>(row) - 1].id;
    ++revision_;
}

void PrivateTradeModel::submit(Prompter& prompter, MarketConnection& connection, const classLocale& locale,
                               bool marketPaused)
{
    if (marketPaused) {
        prompter.tell(QStringLiteral("The market has been paused, trades cannot be submitted at this time"),
                      PromptIcon::Information);
        return;
    }
    // A non-numeric ID or security number reads as 0, so it fails the checks below.
    const int id = locale.isNumeric(txtID_) ? safeInteger(txtID_, locale) : 0;
    const int sno = locale.isNumeric(controls_.txtSno) ? safeInteger(controls_.txtSno, locale) : 0;
    const double price = boxValue(txtPrice_, locale);
    double quantity = boxValue(txtQty_, locale);
    // The checks run in this order, and only the first failure is told to the trader.
    const char* problem = id < 1 ? "The counterparty ID must be a positive integer"
        : sno < 1                ? "The security number must be a positive integer"
        : price <= 0             ? "The price number must be a positive number"
        : quantity <= 0          ? "The quantity number must be a positive number"
                                 : nullptr;
    if (problem) {
        prompter.tell(QString::fromLatin1(problem));
        return;
    }
    // A sale goes out as a negative quantity; for example, selling 5 sends -5.
    if (!buy_)
        quantity = -quantity;
    // The arguments go out in the order security, price, quantity, counterparty ID.
    connection.sendRazidiMessage(QStringLiteral("privatetrade"), MarketConnection::leadingBlank(sno),
                                 priceFormat(price, locale), priceFormat(quantity, locale),
                                 MarketConnection::leadingBlank(id));
    request(WindowRequest::Hide);
}

void PrivateTradeModel::answer(MarketConnection& connection, const QString& header)
{
    // Without a stored proposal there is nothing to answer, so nothing is sent.
    if (!proposal_)
        return;
    // The send count is reset before the answer, so the answer is not held back by earlier sends.
    // The proposal's four texts go back unchanged.
    connection.resetSendCount();
    connection.sendRazidiMessage(header, proposal_->sSno, proposal_->sP, proposal_->sQ, proposal_->sID);
    request(WindowRequest::Hide);
}

void PrivateTradeModel::requestList(MarketConnection& connection)
{
    // listRequested_ is never reset, so it records that at least one request has gone out.
    listRequested_ = true;
    connection.sendRazidiMessage(QStringLiteral("pvttradelist"), QStringLiteral("dummy"));
}

}  // namespace orb
