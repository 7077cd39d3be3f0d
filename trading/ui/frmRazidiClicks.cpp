// SPDX-License-Identifier: MIT
// Clicks on the security rows (names and hand signals) and on the
// information box. Each selects or orders through the core routines, then
// the window shows the result.
#include "trading/selection/ClickedIt.h"
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace orb {
namespace {

// The order matches RowControls::images, so an image's index k in the row maps straight to its
// action.
enum Image { BidUp, TakeBid, AskDown, TakeAsk, MarginBuy, MarginSell };

// A release inside the control completes a click.
bool isClick(const QMouseEvent* event, const QWidget* control)
{
    // The position is relative to the control, so a button released after dragging off the control
    // is not a click.
    return control->rect().contains(event->position().toPoint());
}

}  // namespace

void frmRazidi::watchRowClicks(const RowControls& row)
{
    // Only the name label and the six images of a row are watched; the price labels take no
    // clicks.
    row.labels[0]->installEventFilter(this);
    for (QLabel* image : row.images)
        image->installEventFilter(this);
}

void frmRazidi::watchInfoClicks()
{
    // The viewport, not the text box itself, receives the mouse events.
    lblInfo->viewport()->installEventFilter(this);
}

bool frmRazidi::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar()) {
        keepHelpLast(event);
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == txtQty || watched == txtPrice)
        return orderBoxKey(watched, event) || QMainWindow::eventFilter(watched, event);
    // Returning false lets the box still handle the release itself.
    if (event->type() == QEvent::MouseButtonRelease && watched == lblInfo->viewport()) {
        lblInfo_Click();
        return false;
    }
    // Any other release or double-click may belong to a row control; rowClicked says whether it
    // did.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
        return rowClicked(watched, event) || QMainWindow::eventFilter(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

bool frmRazidi::rowClicked(QObject* watched, QEvent* event)
{
    // Only release and double-click events reach here, so the cast holds.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The index into rows_ is the security number, row 0 being the header.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const RowControls& row = rows_[i];
        const int security = static_cast<int>(i);
        if (watched == row.labels[0]) {
            if (event->type() == QEvent::MouseButtonDblClick)
                lblName_DblClick(security);
            else if (mouse->button() == Qt::LeftButton && isClick(mouse, row.labels[0]))
                lblName_Click(security);
            // An event on a name label is consumed even when it was not a left click inside it.
            return true;
        }
        for (std::size_t k = 0; k < row.images.size(); ++k) {
            if (watched != row.images[k])
                continue;
            // Double-clicks and releases outside the image are swallowed without acting.
            if (event->type() != QEvent::MouseButtonRelease || !isClick(mouse, row.images[k]))
                return true;
            const bool right = mouse->button() == Qt::RightButton;
            if (!right && mouse->button() != Qt::LeftButton)
                return true;
            // Raise and lower act on either button (the right one clears first);
            // the others on a left click.
            act([this, security, k, right] {
                // A right click reaches the raise and lower actions as a flag; for the other four
                // it runs act with nothing done.
                switch (static_cast<Image>(k)) {
                case BidUp: orders_.bidUp(security, right); break;
                case AskDown: orders_.askDown(security, right); break;
                case TakeBid:
                    if (!right)
                        orders_.takeBid(security);
                    break;
                case TakeAsk:
                    if (!right)
                        orders_.takeAsk(security);
                    break;
                case MarginBuy:
                    if (!right)
                        orders_.marginBuy(security);
                    break;
                case MarginSell:
                    if (!right)
                        orders_.marginSell(security);
                    break;
                }
            });
            return true;
        }
    }
    return false;
}

void frmRazidi::lblName_Click(int i)
{
    // The selection changes, and is shown, before the windows are asked for; at(i) may give null,
    // and then nothing more is asked.
    act([this, i] { orb::lblName_Click(state_, locale_, i); });
    const Security* sec = state_.securities.at(i);
    if (!sec)
        return;
    const WindowState& w = state_.window;
    // The information window opens only in HTML mode, when not suppressed, and when the security
    // has a headline.
    if (state_.display.htmlInfoMode && !w.optionSuppressInfo && !sec->record.strHTMLHeadline.isEmpty())
        Q_EMIT infoWindowWanted(i);
    // Under the single-click option the chart opens here, and the double-click handler refuses, so
    // it never opens twice.
    if (w.optionSingleClick)
        Q_EMIT chartWindowWanted(i);
}

void frmRazidi::lblName_DblClick(int i)
{
    // Row 0 is the header, so it never opens a chart.
    if (i > 0 && state_.securities.at(i) && !state_.window.optionSingleClick)
        Q_EMIT chartWindowWanted(i);
}

void frmRazidi::lblInfo_Click()
{
    // The information box always shows the selected security, so the click acts on curSec.
    const int i = state_.window.curSec;
    const Security* sec = state_.securities.at(i);
    if (sec && state_.display.htmlInfoMode && !sec->record.strHTMLInfo.isEmpty())
        Q_EMIT infoWindowWanted(i);
}

}  // namespace orb
