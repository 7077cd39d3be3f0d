// SPDX-License-Identifier: MIT
#pragma once

#include "calc/futures/FuturesPricing.h"
#include "common/Result.h"

#include <QLocale>
#include <QMainWindow>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orb {

class Prompter;

// The futures calculator: the carry price of a contract and, from an observed
// futures price, its value or the implied rate, yield or storage cost.
// Results are kept for the Copy buttons.
// Messages go through the prompter; a refused input leaves the results alone.
class orbFutFrm final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(orbFutFrm)

public:
    // Entries are read, and results written, in `locale`.
    explicit orbFutFrm(Prompter& prompter, const QLocale& locale = QLocale(), QWidget* parent = nullptr);

    const QString& dateOrder() const { return dateOrder_; }

private:
    void fok_Click();
    void ifok_Click();
    void fcpy_Click();
    void ifcpy_Click();

    // The inputs of one button's set, or why not.
    Result<FuturesInputs> readInputs(bool withFuturesPrices);
    Result<float> readMaturity() const;
    QString formatted(double value, QStringView pattern) const;

    Prompter& prompter_;
    QLocale locale_;
    QString dateOrder_;
    std::array<QLineEdit*, 7> ftxt_{};
    std::array<QRadioButton*, 4> ftyp_{};
    QComboBox* futund_ = nullptr;
    QLabel* prlbl_ = nullptr;
    QLabel* implbl_ = nullptr;

    double fStar_ = 0;
    double lastImplied_ = 0;
};

}  // namespace orb
