// SPDX-License-Identifier: MIT
#pragma once

#include "trading/orders/OrderPanel.h"
#include "trading/selection/BookView.h"
#include "trading/state/LabelText.h"

#include <QString>

namespace orb {

// Titles of the four scoring figures; the server may rename them.
struct ScoringTitles {
    QString cash = QStringLiteral("Cash");
    QString grade = QStringLiteral("Grade");
    QString payoff = QStringLiteral("Payoff");
    QString cumGrade = QStringLiteral("Cum Grade");
};

// What the trading window shows outside the security rows, and its
// selection and order-entry settings.
struct WindowState {
    WindowState();

    LabelText lblTrial;
    LabelText lblTime;
    LabelText lblCash;
    LabelText lblRiskFree;
    LabelText lblGrade;
    LabelText lblRank;
    LabelText lblMktValue;  // tag: average, high and low of the market
    LabelText lblCaseName;
    LabelText lblInfo;
    LabelText lblSecNameRight;
    LabelText lblError;
    LabelText lblMktVWAP;
    LabelText lblBuyVWAP;
    LabelText lblSellVWAP;
    QString cmdBuyCaption = QStringLiteral("Buy at Ask");
    QString cmdSellCaption = QStringLiteral("Sell to Bid");
    bool frame1Enabled = true;           // off: the order panel does not respond
    bool excelLinkMenusEnabled = false;  // on once securities are announced

    qint16 curSec = 0;      // selected security, 0 = none
    QString lblQtyOfTag;    // the same as text; empty = none
    qint16 orderCount = 0;  // orders since the quantity box was last emptied
    float tickSize = 0.1f;  // price step of the hand signals
    float qtyStep = 1;      // default order quantity
    bool excelAutoUpdate = false;
    bool excelManualUpdate = false;
    bool optionSingleClick = false;   // a click on a name also shows the chart window
    bool optionSuppressInfo = false;  // a click on a name does not show the information window
    bool optionPlotSpread = false;    // the small chart plots the spread of the selected security
    bool bestColumnsShown = true;     // the rows' best bid and ask columns ("View Book" hides them)

    OrderPanel panel;
    BookView grdBid = BookView::bidGrid();  // book of the selected security
    BookView grdAsk = BookView::askGrid();

    ScoringTitles titles;
};

}  // namespace orb
