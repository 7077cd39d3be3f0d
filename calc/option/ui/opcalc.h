// SPDX-License-Identifier: MIT
#pragma once

#include "calc/option/OptionCalcState.h"
#include "calc/option/OptionCalculator.h"
#include "calc/option/OptionMethodRows.h"
#include "calc/pricinglib/PricingLibrary.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orb {

class ErrorReporter;
class OptionLibrary;
class Prompter;

// The option calculator: prices a call or put and its greeks, or backs out the
// implied volatility from a market price. The window reads the boxes into its
// state and shows what the OptionCalculator finds through the option library.
// Stands apart from the market connection. Every message goes through the
// prompter; a library that cannot be loaded goes to the error report, which
// offers the download.
class opcalc final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(opcalc)

public:
    opcalc(Prompter& prompter, ErrorReporter& reporter,
           QStringList libraryDirectories = PricingLibrary::standardDirectories(), QWidget* parent = nullptr);
    ~opcalc() override;

    const OptionCalcState& state() const { return state_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // opcalcLayout.cpp: the design of the window.
    void buildControls();
    void buildMenus();
    QWidget* buildInputColumn();
    QWidget* buildChoices();
    QWidget* buildResults();

    // opcalc.cpp: choices, method rows, box keys, underlying, transfer.
    void Form_Load();
    void optionButton_Click();
    void arrangeMethodRows();
    void setOptionButtons(int code);
    void u_und_Click(int index);
    void transSig_Click();
    void boxKey(int row, bool escape);
    std::optional<MethodField> fieldOfRow(int row) const;
    QLineEdit* boxOf(MethodField field) const;
    bool storeField(MethodField field);
    bool readFraction(QLineEdit* box, double& value);
    // Shows a refusal and returns false, for "return stop(...)" in the checks.
    bool stop(const Refusal& refusal);

    // opcalcClipboard.cpp: the Edit menu.
    void cpy_Click();
    void pste_Click();
    void cppr_Click();
    void cpsig_Click();
    void cgrk_Click();
    void cpyall_Click();
    QStringList greekTexts() const;

    // opcalcCalculate.cpp: Calculate reads the boxes, the calculator does the
    // arithmetic and the window shows what it found.
    void rfrsh_Click();
    bool calculate();
    bool readInputs();
    void showOutcome(const OptionOutcome& outcome);
    void clearGreeks();

    Prompter& prompter_;
    ErrorReporter& reporter_;
    std::unique_ptr<OptionLibrary> library_;
    OptionCalculator calculator_;
    OptionCalcState state_;
    QString dateOrder_;

    std::array<QLineEdit*, OptionCalcState::prSize> Text1{};
    std::array<QLabel*, OptionCalcState::prSize> rowLabels{};  // aa(0) to aa(5), n, n1 to n4
    QLineEdit* xDate = nullptr;
    QRadioButton* rcall = nullptr;
    QRadioButton* rput = nullptr;
    QRadioButton* euro = nullptr;
    QRadioButton* amer = nullptr;
    std::array<QRadioButton*, 4> methodButtons{};  // bin, fdif, anap, trin
    QRadioButton* impon = nullptr;
    QRadioButton* impoff = nullptr;
    QPushButton* transSig = nullptr;
    QPushButton* rfrsh = nullptr;
    QLabel* price = nullptr;
    std::array<QLabel*, 4> grk{};
    std::array<QLabel*, 4> greekValues{};  // xdel, xgam, xveg, xthet
    std::array<QAction*, 5> u_und{};
};

}  // namespace orb
