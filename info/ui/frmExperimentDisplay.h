// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <cstdint>

class QTableWidget;

namespace orb {

class ErrorReporter;
class ExperimentGrid;

// "ORB Experiment Razidi Display": the experiment summary grid the server
// sizes and fills. Closing only hides it.
class frmExperimentDisplay final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmExperimentDisplay)

public:
    // reporter shows a failed copy.
    explicit frmExperimentDisplay(ErrorReporter& reporter, QWidget* parent = nullptr);

    // Copies the grid's texts when they changed since the last call.
    void showGrid(const ExperimentGrid& grid);
    void mnuEditCopy_Click();
    void mnuColWidth_Click();

    QTableWidget& grid() { return *Grid1_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ErrorReporter& reporter_;
    QTableWidget* Grid1_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    bool fitting_ = false;
    bool centred_ = false;
};

}  // namespace orb
