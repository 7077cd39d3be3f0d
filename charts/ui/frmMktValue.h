// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <array>

class QLineEdit;
class QTableWidget;

namespace orb {

class MarketValueSeries;
class MarketValuePlot;
class classLocale;

// "Portfolio Market Value": the trader's market value through the period as
// a red line, and the market value and implied grade cash of each period.
// The data lives in the client state; the window draws it when it changed
// since the last draw. Closing only hides it.
class frmMktValue final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMktValue)

public:
    // The series is the client state's and outlives the window.
    frmMktValue(MarketValueSeries& series, const classLocale& locale, QWidget* parent = nullptr);

    // Nothing happens unless the series asks for a redraw (a value or report
    // arrived); the request is then served. With no value at all the plot
    // stays as it was.
    void Draw();
    // Empties the plot; the series keeps its values.
    void clear();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void fillTable();

    MarketValueSeries& series_;
    const classLocale& locale_;

    MarketValuePlot* pbox_ = nullptr;
    std::array<QLineEdit*, 4> Text1_{};
    QTableWidget* Grid1_ = nullptr;
};

}  // namespace orb
