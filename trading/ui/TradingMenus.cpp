// SPDX-License-Identifier: MIT
#include "trading/ui/TradingMenus.h"

#include "calc/ui/CalculatorWindows.h"
#include "common/Prompt.h"
#include "common/ui/DesignZoom.h"
#include "common/ui/GridClipboard.h"
#include "info/ui/WindowFitting.h"
#include "trading/options/MenuOptions.h"
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

namespace orb {
namespace {

// The access code of the program trader's test frame.
const QString testAccessCode = QStringLiteral("kqzrw");

QAction* addEntry(QWidget& menu, const char* name, const char* caption)
{
    // The menu widget owns each action it creates; the object name is what action() later looks
    // up.
    auto* entry = new QAction(QString::fromLatin1(caption), &menu);
    entry->setObjectName(QLatin1String(name));
    menu.addAction(entry);
    return entry;
}

QAction* addCheckEntry(QWidget& menu, const char* name, const char* caption, bool checked = false)
{
    QAction* entry = addEntry(menu, name, caption);
    entry->setCheckable(true);
    entry->setChecked(checked);
    return entry;
}

// The submenu is parented to the given widget and added through its menu action, so the same
// helper serves the menu bar and menus alike.
QMenu* addMenu(QWidget& parent, const char* name, const char* caption)
{
    auto* menu = new QMenu(QString::fromLatin1(caption), &parent);
    menu->setObjectName(QLatin1String(name));
    parent.addAction(menu->menuAction());
    return menu;
}

// The help pages sit beside the program in share/orbrazidi/help, one level
// up as built (build/bin) and two levels up as installed (/usr/lib/orbrazidi).
QString helpPagePath(const QString& page)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The candidates are tried in order, and the first that names an existing file is returned as
    // an absolute path. An empty result means that neither folder holds the page.
    for (const char* up : {"../share/orbrazidi/help", "../../share/orbrazidi/help"}) {
        const QFileInfo file(programDir.filePath(QLatin1String(up) + QLatin1Char('/') + page));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

}  // namespace

// When no opener is given, URLs go to the desktop's default handler; any opener supplied replaces
// it.
TradingMenus::TradingMenus(frmRazidi& window, ClientState& state, Prompter& prompter, ErrorReporter& reporter,
                           CalculatorWindows& calculators, DesignZoom& zoom, SupportWindows support, UrlOpener openUrl)
    : QObject(&window)
    , window_(window)
    , state_(state)
    , prompter_(prompter)
    , reporter_(reporter)
    , calculators_(calculators)
    , zoom_(zoom)
    , openUrl_(openUrl ? std::move(openUrl) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
    QMenuBar& bar = *window.menuBar();
    // The bar's height is read before any menu is added, so the window grows by exactly the room
    // the menus take. For example, a hint of 0 before and 22 after adds 22 pixels.
    const int barHeight = bar.sizeHint().height();
    // Menus are added in bar order: File, Edit, Support, Options, a bare Messaging entry, then
    // Help.
    buildFile(*addMenu(bar, "mnuFile", "&File"));
    buildEdit(*addMenu(bar, "mnuEdit", "&Edit"));
    buildSupport(*addMenu(bar, "mnuSupport", "&Support"), std::move(support));
    buildOptions(*addMenu(bar, "mnuOptions", "&Options"));
    QAction* messaging = addEntry(bar, "mnuMessaging", "&Messaging");
    connect(messaging, &QAction::triggered, this, &TradingMenus::messagingWanted);
    buildHelp(*addMenu(bar, "mnuHelp", "&Help"));
    // The menu bar takes its room above the design layout.
    window.resize(window.width(), window.height() + bar.sizeHint().height() - barHeight);
    // Entries are looked up by object name only after all menus exist, so every name used here
    // must have been added above.
    const auto entry = [this](const char* name) { return action(QLatin1String(name)); };
    // Manual Link appears twice: once among the link entries that are enabled together, and once
    // as the entry whose check mark follows the state.
    synced_ = {{entry("mnuFileExcelLink"), entry("mnuFileExcelLinkManual"), entry("mnuFileExcelLinkUpdate")},
               entry("mnuFileExcelLinkManual"),
               {entry("mnuFileDemon"), entry("mnuFileTest")},
               entry("mnuMessaging"),
               entry("mnuOptionsViewBook"),
               entry("mnuOptionsHideBook")};
    // The entries are brought into line with the state once at construction.
    sync();
}

QAction* TradingMenus::action(const QString& name) const
{
    // findChild searches all descendants of the bar, so entries inside submenus are found as well.
    return window_.menuBar()->findChild<QAction*>(name);
}

void TradingMenus::sync()
{
    const bool excel = state_.window.excelLinkMenusEnabled;
    for (QAction* entry : synced_.excelLink)
        entry->setEnabled(excel);
    // The entry is checked only when manual update is on and automatic update is off.
    synced_.manualLink->setChecked(state_.window.excelManualUpdate && !state_.window.excelAutoUpdate);
    // The test frame belongs to the program trader, so its entry shows with it.
    for (QAction* entry : synced_.programTrader)
        entry->setVisible(state_.flags.isPRazidi);
    synced_.messaging->setEnabled(state_.mnuMessagingEnabled);
    const bool shown = state_.window.bestColumnsShown;
    // View Book and Hide Book take turns: for either value of bestColumnsShown, exactly one of the
    // two is visible.
    synced_.viewBook->setVisible(shown);
    synced_.hideBook->setVisible(!shown);
}

void TradingMenus::change(const std::function<void()>& edit)
{
    // The edit runs first and the window syncs from the state afterwards, so the window shows the
    // finished change.
    edit();
    window_.syncFromState();
}

void TradingMenus::buildFile(QMenu& menu)
{
    connect(addEntry(menu, "mnuFileExcelLink", "&Excel Link"), &QAction::triggered, this,
            &TradingMenus::excelLinkWanted);
    // Its check mark follows the state (a new link updates automatically), so only a click sets the mode.
    QAction* manual = addCheckEntry(menu, "mnuFileExcelLinkManual", "&Manual Link");
    // triggered passes the new check state, so the mode follows the click; sync later resets the
    // check mark from the state.
    connect(manual, &QAction::triggered, this, [this](bool on) { setManualLink(state_, on); });
    // The update request is ignored unless the link is in manual mode.
    connect(addEntry(menu, "mnuFileExcelLinkUpdate", "&Update Excel"), &QAction::triggered, this, [this] {
        if (state_.window.excelManualUpdate)
            Q_EMIT excelUpdateWanted();
    });
    connect(addEntry(menu, "mnuFileDemon", "&Program Razidi Link"), &QAction::triggered, this,
            &TradingMenus::programRazidiLink);
    connect(addEntry(menu, "mnuFileTest", "&Test"), &QAction::triggered, this, &TradingMenus::testAccess);
    // Exit is closing the window: it asks, logs out and ends the program.
    connect(addEntry(menu, "mnuFileExit", "E&xit"), &QAction::triggered, &window_, &QWidget::close);
}

void TradingMenus::programRazidiLink()
{
    // The link request is signalled before either question is asked, whatever the answers turn out
    // to be.
    Q_EMIT programRazidiLinkWanted();
    // Both answers must be Yes. The second question is asked only after a Yes to the first,
    // through short-circuit evaluation.
    if (prompter_.confirm(
            QStringLiteral("Do you want to send dividends from here and override those in the case spreadsheet?"),
            PromptButtons::YesNo, PromptIcon::None)
        && prompter_.confirm(QStringLiteral("Are you sure?"), PromptButtons::YesNo, PromptIcon::None))
        Q_EMIT dividendOverrideWanted();
}

void TradingMenus::testAccess()
{
    // A cancelled prompt gives no value and nothing happens. Otherwise the typed text must equal
    // testAccessCode exactly.
    const auto code = prompter_.input(QStringLiteral("Enter test password"), QStringLiteral("Orbmarket"));
    if (code && *code == testAccessCode)
        Q_EMIT testFrameWanted();
}

void TradingMenus::buildEdit(QMenu& menu)
{
    // Grids are found by object name among the trading window's children.
    auto grid = [this](const char* name) { return window_.findChild<QTableWidget*>(QLatin1String(name)); };
    // These helpers return slots bound to one grid; fit resizes each column in turn using the
    // trading window's font.
    auto copyAll = [this](QTableWidget* g) { return [this, g] { copyGridAll(*g, reporter_); }; };
    auto fit = [this](QTableWidget* g) {
        return [this, g] {
            for (int c = 0; c < g->columnCount(); ++c)
                fitGridColumn(window_.font(), *g, c);
        };
    };
    QTableWidget* history = grid("grdHistory");
    QMenu* historyMenu = addMenu(menu, "mnuEditTradHist", "T&rading History");
    connect(addEntry(*historyMenu, "mnuEditCopyAllTradHist", "Copy All &Trading History"), &QAction::triggered, this,
            copyAll(history));
    connect(addEntry(*historyMenu, "mnuEditCopySelTradHist", "Copy Selected T&rading History"), &QAction::triggered,
            this, [this, history] { copyGridSelection(*history, reporter_); });
    connect(addEntry(*historyMenu, "mnuEditAdjHistCol", "Ad&just Columns of Trading History"), &QAction::triggered,
            this, fit(history));

    // The bid and ask submenus share one shape: a copy-all entry and a column-fit entry for the
    // named grid.
    const struct {
        const char* menuName;
        const char* menuCaption;
        const char* copyName;
        const char* copyCaption;
        const char* fitName;
        const char* gridName;
    } books[] = {
        {"mnuEditBidBook", "&Bid Order Book", "mnuEditCopyAllBid", "Copy All &Bids", "mnuEditAdjBidCol", "grdBid"},
        {"mnuEditAskBook", "&Ask Order Book", "mnuEditCopyAllAsk", "Copy All &Asks", "mnuEditAdjAskCol", "grdAsk"},
    };
    for (const auto& b : books) {
        QTableWidget* book = grid(b.gridName);
        QMenu* bookMenu = addMenu(menu, b.menuName, b.menuCaption);
        connect(addEntry(*bookMenu, b.copyName, b.copyCaption), &QAction::triggered, this, copyAll(book));
        connect(addEntry(*bookMenu, b.fitName, "Adjust Column Widths"), &QAction::triggered, this, fit(book));
    }
}

void TradingMenus::buildSupport(QMenu& menu, SupportWindows support)
{
    // This builds the same entry names and captions as installSupportMenu, connected with this
    // object as the context.
    connect(addEntry(menu, "mnuSupportShow", "&Show Support"), &QAction::triggered, this,
            std::move(support.showSupport));
    using Kind = CalculatorWindows::Kind;
    const struct {
        const char* name;
        const char* caption;
        Kind kind;
    } calculatorEntries[] = {
        {"mnuSimpleCalc", "&Calculator", Kind::Keypad},
        {"mnuSupportCalculator", "ORB &Calculator", Kind::Financial},
        {"mnuSupportTreasuryCalc", "&Treasury Calculator", Kind::Treasury},
        {"mnuSupportOptionCalc", "&Option Calculator", Kind::Option},
        {"mnuSupportFuturesCalc", "&Futures Calculator", Kind::Futures},
    };
    for (const auto& e : calculatorEntries) {
        const Kind kind = e.kind;
        connect(addEntry(menu, e.name, e.caption), &QAction::triggered, this,
                [this, kind] { calculators_.show(kind); });
    }
    connect(addEntry(menu, "mnuSupportMarketValue", "&Market Value"), &QAction::triggered, this,
            std::move(support.marketValue));
    connect(addEntry(menu, "mnuSupportTradingSummary", "Trading Su&mmary"), &QAction::triggered, this,
            std::move(support.tradingSummary));
}

void TradingMenus::buildOptions(QMenu& menu)
{
    // The tick choice whose value equals the current tick size starts checked.
    addChoices(menu, "mnuOptionsTicks", "&Tick for bids/asks",
               {{"mnuTicks001", "0.01", 0.01f}, {"mnuTicks01", "0.1", 0.1f}, {"mnuTicks1", "1", 1.0f}},
               state_.window.tickSize, [this](float tick) { chooseTick(state_, tick); });
    // Quantities travel as float and are cast back to int. Unlike the tick choice, they pass
    // through change, so the window resyncs afterwards.
    addChoices(menu, "mnuQty", "&Quantity for buy/sell",
               {{"mnuQty1", "1", 1}, {"mnuQty10", "10", 10}, {"mnuQty100", "100", 100}, {"mnuQty1000", "1000", 1000}},
               state_.window.qtyStep,
               [this](float quantity) { change([=, this] { chooseQuantity(state_, static_cast<int>(quantity)); }); });

    // These toggles write the state directly, without a window resync.
    connect(addCheckEntry(menu, "mnuOptionSuppressInfo", "&Suppress Information Window"), &QAction::toggled, this,
            [this](bool on) { state_.window.optionSuppressInfo = on; });
    connect(addCheckEntry(menu, "mnuOptionsSingleClick", "Single &Click for Graphs"), &QAction::toggled, this,
            [this](bool on) { state_.window.optionSingleClick = on; });
    connect(addEntry(menu, "mnuOptionsViewBook", "&View Book"), &QAction::triggered, this,
            [this] { change([this] { showBestColumns(state_, false); }); });
    connect(addCheckEntry(menu, "mnuOptionsDSign", "$ Sign"), &QAction::toggled, this,
            [this](bool on) { showDollarSign(state_, on); });
    // Plot Spread goes through change, so the window syncs after the state is edited.
    connect(addCheckEntry(menu, "mnuOptionPlotSpread", "&Plot Spread"), &QAction::toggled, this,
            [this](bool on) { change([=, this] { plotSpread(state_, on); }); });
    connect(addEntry(menu, "mnuOptionsHideBook", "&Hide Book"), &QAction::triggered, this,
            [this] { change([this] { showBestColumns(state_, true); }); });
    menu.addSeparator();
    buildZoom(menu);
}

void TradingMenus::addChoices(QMenu& parent, const char* name, const char* caption,
                              std::initializer_list<Choice> choices, float current,
                              const std::function<void(float)>& choose)
{
    QMenu* menu = addMenu(parent, name, caption);
    // The group is exclusive, so checking one choice unchecks the others.
    auto* group = new QActionGroup(menu);
    for (const Choice& c : choices) {
        // The comparison is exact on float: an entry starts checked only when the current value
        // equals its listed literal. If the current value matches none of them, no entry starts
        // checked.
        QAction* entry = addCheckEntry(*menu, c.name, c.caption, c.value == current);
        group->addAction(entry);
        const float value = c.value;
        // value is copied per entry and choose is copied into each slot, so the slots do not
        // depend on this call's arguments.
        connect(entry, &QAction::triggered, this, [choose, value] { choose(value); });
    }
}

void TradingMenus::buildZoom(QMenu& menu)
{
    const struct {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (DesignZoom::*step)();
        const char* listed;
    } entries[] = {
        {"mnuOptionsZoomIn", "Zoom &In", QKeySequence::ZoomIn, &DesignZoom::zoomIn, "Make the windows larger"},
        {"mnuOptionsZoomOut", "Zoom &Out", QKeySequence::ZoomOut, &DesignZoom::zoomOut, "Make the windows smaller"},
    };
    for (const auto& e : entries) {
        QAction* entry = addEntry(menu, e.name, e.caption);
        entry->setShortcut(e.keys);
        // Every window of the program answers, the charts included.
        entry->setShortcutContext(Qt::ApplicationShortcut);
        // Each entry calls its DesignZoom step through a member-function pointer.
        connect(entry, &QAction::triggered, &zoom_, e.step);
        // Each zoom key is listed on the trading window's shortcut sheet with its description.
        window_.listShortcut(e.keys, QString::fromLatin1(e.listed));
    }
    QAction* normal = addEntry(menu, "mnuOptionsZoomNormal", "&Normal Size");
    normal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    normal->setShortcutContext(Qt::ApplicationShortcut);
    // Normal Size always sets the zoom to 100 percent, whatever the current zoom is.
    connect(normal, &QAction::triggered, &zoom_, [this] { zoom_.setPercent(100); });
    window_.listShortcut(normal->shortcut(), QStringLiteral("Normal size"));
}

void TradingMenus::buildHelp(QMenu& menu)
{
    const struct {
        const char* name;
        const char* caption;
        const char* page;
    } pages[] = {
        {"mnuHelpRazidi", "&Razidi Help", "index.htm"},
        {"mnuHelpCases", "&Cases", "orbCases.htm"},
        {"mnuHelpExlFiles", "&Excel Support Files", "supportindex.htm"},
    };
    for (const auto& p : pages) {
        const QString page = QString::fromLatin1(p.page);
        // The page name is copied into the slot, and the path is looked up on every click rather
        // than once.
        connect(addEntry(menu, p.name, p.caption), &QAction::triggered, this, [this, page] { openHelpPage(page); });
    }
    // The browser is the desktop's own; the help window this program owns is the shortcut sheet.
    connect(addEntry(menu, "mnuHelpHide", "&Hide Help"), &QAction::triggered, &window_, &frmRazidi::hideShortcutSheet);
    menu.addSeparator();
    connect(addEntry(menu, "mnuHelpShortcuts", "&Keyboard Shortcuts"), &QAction::triggered, &window_,
            &frmRazidi::showShortcutSheet);
}

void TradingMenus::openHelpPage(const QString& page)
{
    const QString path = helpPagePath(page);
    // An empty path means that neither help folder holds the page.
    if (path.isEmpty()) {
        prompter_.tell(QStringLiteral("The help page %1 was not found. It is installed with orbRazidi in "
                                      "share/orbrazidi/help beside the program's folder.")
                           .arg(page),
                       PromptIcon::Exclamation);
        return;
    }
    // A false result from the opener gets its own message, which shows the path with native
    // separators.
    if (!openUrl_(QUrl::fromLocalFile(path)))
        prompter_.tell(QStringLiteral("No web browser could open the help page %1").arg(QDir::toNativeSeparators(path)),
                       PromptIcon::Exclamation);
}

}  // namespace orb
