// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QUrl>

#include <array>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;

namespace orb {

struct ClientState;
class CalculatorWindows;
class DesignZoom;
class ErrorReporter;
class Prompter;
class frmRazidi;

// What the Support entries open; the session supplies them.
struct SupportWindows {
    std::function<void()> showSupport;     // the selected security's chart window
    std::function<void()> marketValue;     // the market value chart
    std::function<void()> tradingSummary;  // the trading summary window
};

// The trading window's menu bar: File, Edit, Support, Options, Messaging
// and Help, every entry with its caption, access key and objectName, and
// its check mark, hidden and disabled state. Entries that set options
// change the state and redraw the window; entries whose windows live
// elsewhere (spreadsheet link, program trader, messaging) are signals the
// session connects to those windows.
class TradingMenus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TradingMenus)

public:
    // Opens a page in the desktop's browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Everything passed in outlives the menus. openUrl: empty for the
    // desktop's own browser (tests pass one that records the address).
    TradingMenus(frmRazidi& window, ClientState& state, Prompter& prompter, ErrorReporter& reporter,
                 CalculatorWindows& calculators, DesignZoom& zoom, SupportWindows support, UrlOpener openUrl = {});

    // The entry of that objectName (mnuFileExit, mnuTicks01, ...); null when there is none.
    QAction* action(const QString& name) const;

    // Enabled and visible states that follow the state: the spreadsheet
    // entries once securities are announced, the program-trader entries
    // when the server grants them, Messaging while messaging is on.
    void sync();

Q_SIGNALS:
    // File: "Excel Link": set up the spreadsheet link.
    void excelLinkWanted();
    // File: "Update Excel" in manual mode: write the market data once.
    void excelUpdateWanted();
    // File: "Program Razidi Link": show the program-trader window; it is
    // shown before the dividend question is asked.
    void programRazidiLinkWanted();
    // The trader confirmed twice to send dividends from the program
    // trader, overriding the case's: its dividend box gets checked.
    void dividendOverrideWanted();
    // File: "Test" with the right access code: the program trader's test frame shows.
    void testFrameWanted();
    // Messaging: show the messaging window.
    void messagingWanted();

private:
    void buildFile(QMenu& menu);
    void buildEdit(QMenu& menu);
    void buildSupport(QMenu& menu, SupportWindows support);
    void buildOptions(QMenu& menu);
    void buildZoom(QMenu& menu);
    // A submenu of exclusive choices, the one equal to `current` checked.
    struct Choice {
        const char* name;
        const char* caption;
        float value;
    };
    void addChoices(QMenu& parent, const char* name, const char* caption, std::initializer_list<Choice> choices,
                    float current, const std::function<void(float)>& choose);
    void buildHelp(QMenu& menu);

    void programRazidiLink();
    void testAccess();
    void openHelpPage(const QString& page);
    // Runs a change of the state and shows it at once.
    void change(const std::function<void()>& edit);

    // The entries sync() sets, found once the menus are built: it runs at every redraw.
    struct SyncedEntries {
        std::array<QAction*, 3> excelLink;  // link, manual link, update
        QAction* manualLink;
        std::array<QAction*, 2> programTrader;  // program-trader link, test frame
        QAction* messaging;
        QAction* viewBook;
        QAction* hideBook;
    };

    frmRazidi& window_;
    ClientState& state_;
    Prompter& prompter_;
    ErrorReporter& reporter_;
    CalculatorWindows& calculators_;
    DesignZoom& zoom_;
    UrlOpener openUrl_;
    SyncedEntries synced_{};
};

}  // namespace orb
