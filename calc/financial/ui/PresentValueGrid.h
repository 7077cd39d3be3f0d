// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QTableWidget>

namespace orb {

class ErrorReporter;
class Prompter;

// The cash-flow table (Time, Yield, Amount), typed into directly: keys add
// to the current cell's text, Backspace takes the last character off,
// Escape restores the cell, Enter keeps a number (or an empty cell) and
// refuses anything else. Ctrl+C and Ctrl+V copy and paste the selection.
class PresentValueGrid final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PresentValueGrid)

public:
    PresentValueGrid(Prompter& prompter, ErrorReporter& reporter, const QLocale& locale, int rows,
                     QWidget* parent = nullptr);

    // Empties every cell.
    void clearCells();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString currentText() const;
    void setCurrentText(const QString& text);
    void keepCurrentText();
    void commitCurrentCell();

    Prompter& prompter_;
    ErrorReporter& reporter_;
    QLocale locale_;
    QString kept_;  // the current cell's text before typing began
};

}  // namespace orb
