// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"
#include "messaging/TraderList.h"
#include "messaging/WindowRequest.h"
#include "trading/orders/PrivateTradeSetup.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orb {

class MarketConnection;
class Prompter;
class classLocale;

// The private-trade window as data. Its upper part proposes a trade to a
// counterparty; its lower part answers a proposal the server forwarded,
// kept exactly as received so the answer names the same terms.
class PrivateTradeModel {
public:
    // The four texts of a forwarded proposal, as received.
    struct Proposal {
        QString sSno;
        QString sP;
        QString sQ;
        QString sID;
    };

    // The trading window's "Private Trade": ready to propose for a security.
    void prepare(const PrivateTradeSetup& setup);
    // "tradeconfirm": a proposal to answer.
    void tradeConfirm(const Proposal& proposal, const classLocale& locale);
    // "pvttradelist": the possible counterparties.
    void gotRazidiList(const QString& strList);

    // The trader's actions.
    void setBoxes(const QString& id, const QString& sno, const QString& price, const QString& qty, bool buy);
    // A click on the name of data row `row` (1 the first) copies its ID.
    void chooseCounterparty(int row);
    void submit(Prompter& prompter, MarketConnection& connection, const classLocale& locale, bool marketPaused);
    void accept(MarketConnection& connection) { answer(connection, QStringLiteral("privatetradeconfirm")); }
    void reject(MarketConnection& connection) { answer(connection, QStringLiteral("privatetradedeny")); }
    void cancel() { request(WindowRequest::Hide); }
    // The counterparties are asked for when the window first opens and on
    // "Refresh Razidi List".
    void requestList(MarketConnection& connection);
    bool listRequested() const { return listRequested_; }

    const PrivateTradeSetup& controls() const { return controls_; }
    std::optional<Rgb> frame2Background() const { return frame2Background_; }
    const QString& txtID() const { return txtID_; }
    const QString& txtPrice() const { return txtPrice_; }
    const QString& txtQty() const { return txtQty_; }
    bool buy() const { return buy_; }
    const std::vector<TraderListRow>& counterparties() const { return counterparties_; }
    const std::optional<Proposal>& proposal() const { return proposal_; }

    std::uint64_t revision() const { return revision_; }
    WindowRequest takeRequest();

private:
    void answer(MarketConnection& connection, const QString& header);
    void request(WindowRequest r)
    {
        request_ = r;
        ++revision_;
    }

    PrivateTradeSetup controls_;
    std::optional<Rgb> frame2Background_;
    QString txtID_;
    QString txtPrice_;
    QString txtQty_;
    bool buy_ = true;
    std::vector<TraderListRow> counterparties_;
    std::optional<Proposal> proposal_;
    bool listRequested_ = false;
    WindowRequest request_ = WindowRequest::None;
    std::uint64_t revision_ = 0;
};

}  // namespace orb
