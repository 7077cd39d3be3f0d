// SPDX-License-Identifier: MIT
#pragma once

#include "calc/financial/KeypadCalculator.h"

#include <QDate>
#include <QLocale>
#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orb {

class ErrorReporter;
class PresentValueGrid;
class Prompter;

// The financial calculator: a keypad, present value of a cash-flow table,
// logs and exponentials, rate-quote conversion, date to maturity and a date
// finder. Each panel's message stops that panel only; the others are left
// as they were.
class calcs final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(calcs)

public:
    // Entries are read, and dates written, in `locale`.
    calcs(Prompter& prompter, ErrorReporter& reporter, const QLocale& locale = QLocale(), QWidget* parent = nullptr);

    // Shows the keypad alone as a plain "Calculator".
    void simple();

    const QString& dateOrder() const { return dateOrder_; }

private:
    QGroupBox* buildKeypad();
    QGroupBox* buildPresentValue();
    QGroupBox* buildLogs();
    QGroupBox* buildRateQuote();
    QGroupBox* buildDateToMaturity();
    QGroupBox* buildDateFinder();

    void keypadOperator(KeypadCalculator::Key key);
    void showReadout();
    void pst_Click();

    void pvcalc_Click();
    void clrPV_Click();
    void logcalc_Click();
    void irtyp_Click();
    void convertRate_Click();
    void clrRate_Click();
    void convertDate_Click();
    void clrdate_Click();
    void calcDate_Click();
    void tfrDate_Click();
    void cpDate_Click();

    void tellCalculator(const QString& text);
    void tellOrbmarket(const QString& text);
    bool isNumeric(const QString& text) const;
    double number(const QString& text) const;
    QString formatted(double value, QStringView pattern) const;
    void copyText(const QString& text);

    Prompter& prompter_;
    ErrorReporter& reporter_;
    QLocale locale_;
    QString dateOrder_;
    KeypadCalculator keypad_;

    std::array<QGroupBox*, 6> panels_{};
    QLabel* Readout_ = nullptr;
    PresentValueGrid* Grid1_ = nullptr;
    QLabel* pvlab_ = nullptr;
    QLineEdit* lgexpTxt_ = nullptr;
    std::array<QRadioButton*, 2> lgtyp_{};
    QLabel* lgCap_ = nullptr;
    std::array<QRadioButton*, 4> irtyp_{};
    QLabel* tblab_ = nullptr;
    QLineEdit* tdisc_ = nullptr;
    QLabel* todayLab_ = nullptr;
    QLabel* maturityLab_ = nullptr;
    QLabel* ratelab_ = nullptr;
    QLabel* ratematlab_ = nullptr;
    std::array<QLineEdit*, 4> Text2_{};
    QLabel* matlab_ = nullptr;
    std::array<QComboBox*, 4> Combo1_{};
    QLineEdit* tDate_ = nullptr;
    QLabel* cxDate_ = nullptr;

    // The last results, as the Copy buttons put them on the clipboard.
    QString pvResult_;
    QString logResult_;
    QString rateResult_;
    QString maturityResult_;
    QDate foundDate_;
};

}  // namespace orb
