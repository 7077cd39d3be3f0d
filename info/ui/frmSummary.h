// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

class QTableWidget;

namespace orb {

class ErrorReporter;

struct SummaryGrid;

// "Trading Summary": the end-of-period summary laid out in one grid.
// Closing only hides it, so the next summary reuses it.
class frmSummary final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmSummary)

public:
    // "Resize Columns" measures texts with fontSource's font (the trading
    // window's); without one, with this window's.
    // reporter shows a failed copy.
    frmSummary(const QWidget* fontSource, ErrorReporter& reporter, QWidget* parent = nullptr);

    // Replaces the grid and the caption by a laid-out summary.
    void showSummary(const SummaryGrid& summary);
    void mnuResizeCols_Click();
    void mnuEditCopyAll_Click();

    QTableWidget& grid() { return *Grid1_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const QWidget* fontSource_;
    ErrorReporter& reporter_;
    QTableWidget* Grid1_ = nullptr;
    bool fitting_ = false;
};

}  // namespace orb
