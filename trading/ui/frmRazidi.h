// SPDX-License-Identifier: MIT
#pragma once

#include "common/ui/TextWidths.h"
#include "net/MarketConnection.h"
#include "trading/orders/OrderEntry.h"
#include "trading/ui/ShortcutSheet.h"

#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace orb {

struct BookView;
struct ClientState;
struct LabelText;
class Dispatcher;
class PriceChartView;
class Prompter;
class classLocale;

// The trading window: shows the client state and owns no state of its own
// beyond its controls. It never sees a message: the message pump's
// "drained" signal calls reDrawRazidis once per drained queue, and the
// redraw touches only what the handlers marked as changed.
class frmRazidi final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmRazidi)

public:
    frmRazidi(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher, Prompter& prompter,
              const classLocale& locale, QWidget* parent = nullptr);
    ~frmRazidi() override;

    // Shows what the handlers changed.
    void reDrawRazidis();

    // Brings every control in line with the state.
    void syncFromState();

    // The twelve controls of one security row (element i of each array).
    struct RowControls {
        std::array<QLabel*, 6> labels{};  // name, bid, ask, unit, last, payoff
        std::array<QLabel*, 6> images{};  // bid up, take bid, ask down, take ask, margin buy, margin sell
    };

    // Order actions reachable from the keyboard, as the shortcut sheet lists them.
    const std::vector<ShortcutEntry>& shortcuts() const { return shortcuts_; }
    // Lists a key of another part of the program (the menus) on the sheet.
    void listShortcut(const QKeySequence& keys, const QString& action);
    // Help's sheet of the keyboard shortcuts, shown or hidden.
    void showShortcutSheet();
    void hideShortcutSheet();

    // The layout was rescaled (the zoom changed): the rows and their
    // pictures are placed and drawn again at the new scale.
    void rezoom();

    // The small chart `pbox` of the selected security; the chart windows draw into it.
    PriceChartView* smallChart() const { return pbox; }
    // Shows or hides the books, the small chart and its captions (the
    // display option "show graphs").
    void applyShowGraphs(bool showGraphs);

Q_SIGNALS:
    // The window is about to show the state: the windows beside it (charts,
    // summaries) take what changed while the change marks still stand.
    void stateAboutToShow();
    // The private-trade window is to open, prepared as given.
    void privateTradeWanted(const PrivateTradeSetup& setup);
    // The chart window of a security is to be shown (name double-click, or
    // a click under the single-click option).
    void chartWindowWanted(int security);
    // The security's HTML information window is to be shown.
    void infoWindowWanted(int security);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // frmRazidiLayout.cpp: the design of the window.
    void buildControls();
    void buildInfoStrip(QWidget* parent);
    void buildSecurityTable(QWidget* parent);
    void buildOrderPanel(QWidget* parent);
    void buildBookAndHistory(QWidget* parent);
    void buildSmallChart(QWidget* parent);
    void showLegend();

    // frmRazidiRows.cpp: the row arrays and their scrolling.
    void buildRow(int i);
    void buildMissingRows();
    void placeRow(int row);
    void scrollRows();
    void updateScrollRange();

    // frmRazidiSync.cpp: state to controls.
    void syncWindow();
    void syncRow(int i);
    void showLabel(QLabel* label, const LabelText& text);

    // frmRazidiHistory.cpp: the trade-history grid.
    void syncHistory();

    // frmRazidiOrders.cpp: the order panel's buttons and boxes.
    void wireOrderPanel();
    void syncOrderPanel();
    // Runs a user's action and shows what it changed at once.
    void act(const std::function<void()>& action);

    // frmRazidiBook.cpp: the book grids of the selected security.
    void wireBookGrids();
    void syncBooks();
    void showBookGrid(QTableWidget* grid, const BookView& view, std::uint64_t& shownRevision);

    // frmRazidiClicks.cpp: clicks on the security rows and the information box.
    void watchRowClicks(const RowControls& row);
    void watchInfoClicks();
    bool rowClicked(QObject* watched, QEvent* event);
    void lblName_Click(int i);
    void lblName_DblClick(int i);
    void lblInfo_Click();

    // frmRazidiKeys.cpp: keyboard shortcuts and the Help menu's sheet.
    void installShortcuts();
    void addShortcut(const QKeySequence& keys, const QString& action, void (frmRazidi::*slot)());
    bool orderBoxKey(QObject* box, QEvent* event);
    void keepHelpLast(QEvent* event);
    void selectNeighbour(int step);
    void nextSecurity();
    void previousSecurity();
    void raiseBidByTick();
    void lowerAskByTick();
    void pressBuy();
    void pressSell();
    void pressClearAll();
    void marginBuyKey();
    void marginSellKey();

    void setSendLimited(bool limited);

    ClientState& state_;
    MarketConnection& connection_;
    Dispatcher& dispatcher_;
    Prompter& prompter_;
    const classLocale& locale_;
    OrderEntry orders_;

    QFrame* FrameRazidi = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::vector<RowControls> rows_;  // rows_[0] is the header
    std::array<QPixmap, 6> glyphs_;

    QFrame* Frame1 = nullptr;
    QLabel* lblTradName = nullptr;
    QLabel* lblCaseName = nullptr;
    QLabel* lblTrial = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblCash = nullptr;
    QLabel* lblRiskFree = nullptr;
    QLabel* lblGrade = nullptr;
    QLabel* lblRank = nullptr;
    QLabel* lblMktValue = nullptr;
    QLabel* lblSecNameRight = nullptr;
    QLabel* lblError = nullptr;
    QLabel* lblMktVWAP = nullptr;
    QLabel* lblBuyVWAP = nullptr;
    QLabel* lblSellVWAP = nullptr;
    QPlainTextEdit* lblInfo = nullptr;
    QString shownInfo_;
    QPushButton* cmdBuy = nullptr;
    QPushButton* cmdSell = nullptr;
    QTableWidget* grdBid = nullptr;
    QTableWidget* grdAsk = nullptr;
    QTableWidget* grdHistory = nullptr;
    PriceChartView* pbox = nullptr;
    std::array<QLabel*, 4> gphLabel{};  // range top and bottom, first and last point
    std::array<QLabel*, 3> Label1{};    // legend: bid, ask (or spread), last

    QLineEdit* txtPrice = nullptr;
    QLineEdit* txtQty = nullptr;
    QPushButton* cmdBid = nullptr;
    QPushButton* cmdAsk = nullptr;
    std::array<QPushButton*, 3> cmdRaiseBid{};
    std::array<QPushButton*, 3> cmdLowerAsk{};
    QPushButton* cmdClearBid = nullptr;
    QPushButton* cmdClearAsk = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdExercise = nullptr;
    QPushButton* cmdCashout = nullptr;
    QPushButton* cmdTransfer = nullptr;
    QPushButton* cmdPrivateTrade = nullptr;
    std::uint64_t shownBidRevision_ = 0;
    std::uint64_t shownAskRevision_ = 0;
    TextWidths bookTextWidths_;  // of both book grids, which share a font
    std::vector<ShortcutEntry> shortcuts_;
    std::unique_ptr<frmShortcuts> shortcutSheet_;
    bool graphsShown_ = true;
    bool bestColumnsShown_ = true;
};

}  // namespace orb
