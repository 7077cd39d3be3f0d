// SPDX-License-Identifier: MIT
#pragma once

#include "calc/pricinglib/TreasuryLibrary.h"
#include "calc/treasury/TreasuryCalculator.h"

#include <QDate>
#include <QMainWindow>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orb {

class ErrorReporter;
class Prompter;

// The treasury calculator: a bill from its discount, a bond, note or strip
// from its quoted price, and dates turned into day counts. The window reads
// the boxes (quotes given in ticks included) and shows the records the
// TreasuryCalculator prices through the treasury library.
class TCalc1 final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCalc1)

public:
    TCalc1(Prompter& prompter, ErrorReporter& reporter,
           QStringList libraryDirectories = PricingLibrary::standardDirectories(), QWidget* parent = nullptr);
    ~TCalc1() override;

    // Periods per year of the yield conversion, or continuous.
    static constexpr double continuous = ORBBDT_CONTINUOUS;
    double compounding() const { return compounding_; }
    qint16 couponFreq() const { return couponFreq_; }
    // 0 the bill, 1 the bond, as the library last wrote them.
    const OrbTreasuryRecord& tsyRec(int i) const { return tsyRec_.at(i); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TCalc1Layout.cpp: the design of the window.
    void buildControls();
    QWidget* buildDatesPanel();
    QWidget* buildBillPanel();
    QWidget* buildBondPanel();
    void buildMenus();
    QLineEdit* addInput(int index, const QString& caption, QWidget* panel);
    QLabel* addResult(const char* name, const QString& caption, QWidget* panel);

    // TCalc1.cpp: load, day counts, coupon dates, options, dragging the day count.
    void Form_Load();
    std::optional<qint64> dateok_Click();
    void tbdates_Click();
    void mcfreq_Click(int index);
    void m_cpfreq_Click(int index);
    void startDaysDrag();
    bool dropDays(QLineEdit* box, QEvent* event);
    // The numbers of the boxes (index, name for a refusal), in order.
    Result<std::vector<float>> readInputs(std::initializer_list<std::pair<int, const char*>> boxes) const;

    // TCalc1Pricing.cpp: the bill and the bond.
    void TBOK_Click();
    void TbndOK_Click();
    bool priceBill();
    bool priceBond();
    bool refused(const Refusal& refusal);

    // TCalc1Clipboard.cpp: the Edit menu.
    void copyValues(int record, bool price, bool yield);
    void copyParameters(std::initializer_list<int> boxes);

    Prompter& prompter_;
    ErrorReporter& reporter_;
    TreasuryLibrary library_;
    TreasuryCalculator calculator_{library_};
    double compounding_ = 365;
    qint16 couponFreq_ = 2;
    QString dateOrder_;
    QDate countedFrom_;
    QDate countedTo_;
    std::array<OrbTreasuryRecord, 2> tsyRec_{};

    QLineEdit* tdy = nullptr;
    QLineEdit* fdy = nullptr;
    QLabel* lblDays = nullptr;
    std::array<QLineEdit*, 10> TBText{};
    QLabel* TBPrice = nullptr;
    QLabel* TBYTM = nullptr;
    QLabel* TBYield = nullptr;
    QLabel* TBndPrice = nullptr;
    std::array<QLabel*, 2> TBNDYTM{};
    QLabel* TBndAI = nullptr;
    std::array<QAction*, 7> mcfreq{};
    std::array<QAction*, 3> m_cpfreq{};
};

}  // namespace orb
