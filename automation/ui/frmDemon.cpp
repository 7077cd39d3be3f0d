// SPDX-License-Identifier: MIT
#include "automation/ui/frmDemon.h"

#include "common/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orb {
namespace {

// Sets the object name that the lookup helpers at the end search for with findChild, and returns
// the widget for chaining.
template<class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* namedButton(const char* name, const char* caption)
{
    return named(new QPushButton(QString::fromLatin1(caption)), name);
}

// One console button: its object name, its caption and the command it sends to demon_.
struct ConsoleButton {
    const char* name;
    const char* caption;
    ConsoleCommand command;
};

// Nine entries laid out three per row fill grid rows 0 to 2, which is why the payoff controls
// start at row 3.
constexpr ConsoleButton kConsole[] = {
    {"cmdInitialize", "Initialize", ConsoleCommand::Initialize},
    {"cmdStart", "Start", ConsoleCommand::Start},
    {"cmdPause", "Pause", ConsoleCommand::Pause},
    {"cmdResume", "Resume", ConsoleCommand::Resume},
    {"cmdEndPeriod", "End Period", ConsoleCommand::EndPeriod},
    {"cmdQuit", "Quit", ConsoleCommand::Quit},
    {"cmdautoOn", "Auto Mode On", ConsoleCommand::AutoOn},
    {"cmdAutoOff", "Auto Mode Off", ConsoleCommand::AutoOff},
    {"cmdSaveExcel", "Save Output Spreadsheet", ConsoleCommand::SaveOutput},
};

}  // namespace

// Both choosers share the runner and the connect function, and each is tied to its own frame's
// widgets.
frmDemon::frmDemon(MarketDemon& demon, SheetRunner& runner, const SheetChooser::Connect& reachSpreadsheet,
                   Prompter& prompter, QWidget* parent)
    : QMainWindow(parent)
    , demon_(demon)
    , prompter_(prompter)
    , sheets_(runner, reachSpreadsheet)
    , replaySheets_(runner, reachSpreadsheet)
{
    setObjectName(QStringLiteral("frmDemon"));
    // Closing this window never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The title starts as demon_'s caption and then follows each captionChanged.
    setWindowTitle(demon_.caption());
    connect(&demon_, &MarketDemon::captionChanged, this, &QWidget::setWindowTitle);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    // Frames stack from top to bottom: sheet, console, test (hidden until asked for), replay, then
    // the problem label.
    layout->addWidget(buildSheetFrame());
    layout->addWidget(buildConsoleFrame());
    layout->addWidget(buildTestFrame());
    layout->addWidget(buildReplayFrame());
    lblProblem_ = named(new QLabel, "lblProblem");
    lblProblem_->setWordWrap(true);
    layout->addWidget(lblProblem_);
    // Each problem reported by demon_ replaces the label's text.
    connect(&demon_, &MarketDemon::problem, lblProblem_, &QLabel::setText);
    buildOptionsMenu();
}

// Row 0 holds Find and the two lists, and row 1 holds the frame's own two buttons; the list
// columns take any extra width.
QGroupBox* frmDemon::buildChooserFrame(const QString& title, const char* name, SheetChooser& chooser,
                                       const ChooserNames& names, QPushButton* first, QPushButton* second)
{
    auto* frame = named(new QGroupBox(title, centralWidget()), name);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(namedButton(names.find, "Find Excel Sheets"), 0, 0);
    grid->addWidget(named(new QComboBox, names.books), 0, 1);
    grid->addWidget(named(new QComboBox, names.sheets), 0, 2);
    grid->addWidget(first, 1, 0);
    grid->addWidget(second, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // wireChooser finds the widgets by name, so it runs after they have joined the frame, which is
    // already inside this window. The two frames use different names, so each lookup hits one
    // widget.
    wireChooser(chooser, names);
    return frame;
}

QWidget* frmDemon::buildSheetFrame()
{
    auto* ok = namedButton("cmdOK", "OK, Transmit");
    auto* cancel = namedButton("cmdCancel", "Cancel Transmission");
    QGroupBox* frame = buildChooserFrame(QStringLiteral("Program Trader Sheet"), "frameSheet", sheets_,
                                         {"cmdFindExcel", "cmbBooks", "cmbSheets"}, ok, cancel);
    // Each sheet chosen in this frame becomes demon_'s sheet.
    connect(&sheets_, &SheetChooser::sheetChosen, this,
            [this](const std::shared_ptr<sheet::Sheet>& sheet) { demon_.setSheet(sheet); });
    connect(ok, &QPushButton::clicked, this, [this] { demon_.setTransmit(true); });
    // Cancel stops transmitting and hides the window, which stays alive for the next menu click.
    connect(cancel, &QPushButton::clicked, this, [this] {
        demon_.setTransmit(false);
        hide();
    });
    return frame;
}

QWidget* frmDemon::buildConsoleFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Market"), centralWidget()), "frameConsole");
    auto* grid = new QGridLayout(frame);
    int i = 0;
    for (const ConsoleButton& console : kConsole) {
        auto* button = namedButton(console.name, console.caption);
        // i / 3 is the grid row and i % 3 the column, so the seventh button (i = 6) lands at row
        // 2, column 0.
        grid->addWidget(button, i / 3, i % 3);
        connect(button, &QPushButton::clicked, this,
                [this, command = console.command] { demon_.sendConsoleCommand(command); });
        ++i;
    }
    // Pay div sits at row 3 below the console buttons, with the payoff box beside it and the
    // best-quote box on row 4.
    auto* payDiv = namedButton("cmdPayDiv", "Pay div");
    grid->addWidget(payDiv, 3, 0);
    connect(payDiv, &QPushButton::clicked, this, [this] { demon_.payDividends(); });
    auto* mmDiv = named(new QCheckBox(QStringLiteral("Send payoffs at time zero")), "chkMMDiv");
    grid->addWidget(mmDiv, 3, 1, 1, 2);
    // Toggling the box, whether by hand or through checkPayoffsAtTimeZero, passes the new state to
    // demon_.
    connect(mmDiv, &QCheckBox::toggled, this, [this](bool on) { demon_.setPayoffsAtTimeZero(on); });
    auto* bestBBO = named(new QCheckBox(QStringLiteral("Write out best Bid/Offer")), "chkBestBBO");
    grid->addWidget(bestBBO, 4, 1, 1, 2);
    connect(bestBBO, &QCheckBox::toggled, this, [this](bool on) { demon_.setLogBestQuotes(on); });
    return frame;
}

QWidget* frmDemon::buildTestFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Test"), centralWidget()), "frameTest");
    auto* grid = new QGridLayout(frame);
    auto* asks = namedButton("cmdSendAsk", "Send Asks");
    auto* bids = namedButton("cmdTestBid", "Send Bids");
    grid->addWidget(asks, 0, 0);
    grid->addWidget(named(new QLineEdit, "txtAsks"), 0, 1);
    grid->addWidget(bids, 1, 0);
    grid->addWidget(named(new QLineEdit, "txtBids"), 1, 1);
    connect(asks, &QPushButton::clicked, this, [this] { cmdSendBurst(true); });
    connect(bids, &QPushButton::clicked, this, [this] { cmdSendBurst(false); });
    // Hidden until showTestFrame is called, which the Test menu entry does after its password
    // check.
    frame->setVisible(false);
    return frame;
}

QWidget* frmDemon::buildReplayFrame()
{
    auto* start = namedButton("cmdReplayStart", "Start");
    auto* stop = namedButton("cmdReplayStop", "Stop");
    QGroupBox* frame = buildChooserFrame(QStringLiteral("Replay Market"), "Frame2", replaySheets_,
                                         {"cmdFindExcelReplay", "cmbBooksReplay", "cmbSheetsReplay"}, start, stop);
    // The chosen replay sheet is read from replaySheets_ at click time.
    connect(start, &QPushButton::clicked, this, &frmDemon::cmdReplayStart_Click);
    connect(stop, &QPushButton::clicked, this, [this] { demon_.stopReplay(); });
    // A replay that has started is never started again in this window.
    connect(&demon_, &MarketDemon::replayStarted, start, [start] { start->setEnabled(false); });
    return frame;
}

void frmDemon::buildOptionsMenu()
{
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    QAction* override = options->addAction(QStringLiteral("Override &Waiting for Dividends"));
    override->setObjectName(QStringLiteral("mnuOptionsOverrideDiv"));
    connect(override, &QAction::triggered, this, [this] {
        // The message is sent first, and only then is the user told.
        demon_.overrideDividendWait();
        prompter_.tell(QStringLiteral(" Message to override waiting sent"));
    });
}

void frmDemon::wireChooser(SheetChooser& chooser, const ChooserNames& names)
{
    QComboBox* bookList = &list(names.books);
    QComboBox* sheetList = &list(names.sheets);
    connect(&button(names.find), &QPushButton::clicked, &chooser, &SheetChooser::findSheets);
    // activated fires only on a user choice, so filling a list from code never chooses a book or
    // sheet.
    connect(bookList, &QComboBox::activated, &chooser, &SheetChooser::chooseBook);
    connect(sheetList, &QComboBox::activated, &chooser, &SheetChooser::chooseSheet);
    // Room for a realistic workbook or sheet name before the list grows.
    for (QComboBox* box : {bookList, sheetList})
        box->setMinimumContentsLength(18);
    // Replaces a list's items while its signals are blocked, then selects the first item, or none
    // for an empty list.
    const auto fill = [](QComboBox* box, const QStringList& items) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    };
    // Each listing refills its own list from the chooser's current names.
    connect(&chooser, &SheetChooser::booksListed, bookList,
            [fill, bookList, &chooser] { fill(bookList, chooser.books()); });
    connect(&chooser, &SheetChooser::sheetsListed, sheetList,
            [fill, sheetList, &chooser] { fill(sheetList, chooser.sheets()); });
    // Any failure from either chooser is shown as a critical message.
    connect(&chooser, &SheetChooser::failed, this,
            [this](const QString& message) { prompter_.tell(message, PromptIcon::Critical); });
}

void frmDemon::cmdReplayStart_Click()
{
    // Nothing happens until a replay sheet has been chosen.
    const std::shared_ptr<sheet::Sheet>& sheet = replaySheets_.sheet();
    if (!sheet)
        return;
    // A sheet with any name other than TradeData needs a yes before the replay starts.
    if (sheet->name() != QLatin1String("TradeData")
        && !prompter_.confirm(
            QStringLiteral("The selected sheet is not called TradeData.  Do you still want to continue?")))
        return;
    demon_.startReplay(sheet);
}

void frmDemon::cmdSendBurst(bool asks)
{
    QLineEdit& text = box(asks ? "txtAsks" : "txtBids");
    const MarketDemon::Burst burst = demon_.sendTestBurst(asks, text.text());
    // When demon_ reports boxReplaced, the box is set to burst.n.
    if (burst.boxReplaced)
        text.setText(QString::number(burst.n));
}

void frmDemon::setSpreadsheet(const SheetChooser::Connect& reachSpreadsheet)
{
    sheets_.setConnect(reachSpreadsheet);
    replaySheets_.setConnect(reachSpreadsheet);
}

void frmDemon::checkPayoffsAtTimeZero()
{
    // toggled fires only if the box was unchecked, and through it demon_ receives the setting.
    checkBox("chkMMDiv").setChecked(true);
}

void frmDemon::showTestFrame()
{
    frame("frameTest").setVisible(true);
}

// Each lookup dereferences findChild's result. Every name passed in belongs to a widget built
// above, and the search reaches nested children.
QPushButton& frmDemon::button(const char* name) const
{
    return *findChild<QPushButton*>(QString::fromLatin1(name));
}

QComboBox& frmDemon::list(const char* name) const
{
    return *findChild<QComboBox*>(QString::fromLatin1(name));
}

QCheckBox& frmDemon::checkBox(const char* name) const
{
    return *findChild<QCheckBox*>(QString::fromLatin1(name));
}

QLineEdit& frmDemon::box(const char* name) const
{
    return *findChild<QLineEdit*>(QString::fromLatin1(name));
}

QGroupBox& frmDemon::frame(const char* name) const
{
    return *findChild<QGroupBox*>(QString::fromLatin1(name));
}

}  // namespace orb
