// SPDX-License-Identifier: MIT
#pragma once

#include "automation/MarketDemon.h"
#include "automation/SheetChooser.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orb {

class Prompter;
class SheetRunner;

// "ORB Program Razidi": the console of a controlling client. Finds the
// worksheet of the program trader and the replay sheet, sends the market's
// control commands, turns the program trader's transmission on and off, and
// holds the dividend, payoff and log options and the test bursts. The
// program trader itself is MarketDemon; this window only shows and drives
// it. Closing only hides the window; its state stays.
class frmDemon final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmDemon)

public:
    frmDemon(MarketDemon& demon, SheetRunner& runner, const SheetChooser::Connect& reachSpreadsheet, Prompter& prompter,
             QWidget* parent = nullptr);

    // Where "Find Excel Sheets" looks from now on.
    void setSpreadsheet(const SheetChooser::Connect& reachSpreadsheet);
    // "Send payoffs at time zero", as the File menu's two questions set it.
    void checkPayoffsAtTimeZero();
    // The test frame, shown once the test password was given.
    void showTestFrame();

    // Controls, by their names, for the tests.
    QPushButton& button(const char* name) const;
    QComboBox& list(const char* name) const;
    QCheckBox& checkBox(const char* name) const;
    QLineEdit& box(const char* name) const;
    QGroupBox& frame(const char* name) const;

private:
    struct ChooserNames {
        const char* find;
        const char* books;
        const char* sheets;
    };

    // A frame that finds a sheet: "Find Excel Sheets" and its two lists
    // following chooser, then the frame's two buttons.
    QGroupBox* buildChooserFrame(const QString& title, const char* name, SheetChooser& chooser,
                                 const ChooserNames& names, QPushButton* first, QPushButton* second);
    QWidget* buildSheetFrame();
    QWidget* buildConsoleFrame();
    QWidget* buildTestFrame();
    QWidget* buildReplayFrame();
    void buildOptionsMenu();
    void wireChooser(SheetChooser& chooser, const ChooserNames& names);

    void cmdReplayStart_Click();
    void cmdSendBurst(bool asks);

    MarketDemon& demon_;
    Prompter& prompter_;
    SheetChooser sheets_;
    SheetChooser replaySheets_;
    QLabel* lblProblem_ = nullptr;
};

}  // namespace orb
