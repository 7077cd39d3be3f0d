// SPDX-License-Identifier: MIT
// What the financial calculator's panels compute.
#include "calc/financial/ui/calcs.h"

#include "calc/entry/NumericParse.h"
#include "calc/financial/DateFinder.h"
#include "calc/financial/RateQuote.h"
#include "calc/financial/ui/PresentValueGrid.h"
#include "common/Prompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orb {
namespace {

constexpr QStringView valuePattern = u"#####0.00####";
constexpr QStringView logPattern = u"#######0.00######";
constexpr QStringView ratePattern = u"#####0.00#####";
constexpr QStringView maturityPattern = u"##0.00######";
// This is the largest compounding frequency the discrete rate quote accepts.
constexpr int maxFrequency = 365;

// The combo lists hold weekdays from Sunday; Qt counts from Monday.
int qtWeekday(int sundayFirstIndex)
{
    // Index 0 becomes Qt::Sunday, which is 7. Indexes 1 to 6 already equal Qt::Monday to
    // Qt::Saturday, so 3 is Wednesday.
    return sundayFirstIndex == 0 ? Qt::Sunday : sundayFirstIndex;
}

}  // namespace

void calcs::pvcalc_Click()
{
    // Each non-empty row adds Amount · e^(-Yield · Time). For example, Time 2, Yield 0.05 and
    // Amount 100 add 100 · e^(-0.1) ≈ 90.48.
    double pv = 0;
    for (int row = 0; row < Grid1_->rowCount(); ++row) {
        std::array<QString, 3> cells;
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* item = Grid1_->item(row, c);
            // A cell never typed into has no item and counts as empty.
            cells[c] = item ? item->text().trimmed() : QString();
        }
        // Rows left empty are not cash flows.
        if (std::all_of(cells.begin(), cells.end(), [](const QString& s) { return s.isEmpty(); }))
            continue;
        // One bad cell stops the whole sum and leaves pvlab_ and pvResult_ as they were.
        if (!std::all_of(cells.begin(), cells.end(), [this](const QString& s) { return isNumeric(s); })) {
            tellCalculator(QStringLiteral("Non-numeric entry in table"));
            return;
        }
        double yield = number(cells[1]);
        Check_Rate(yield, QStringLiteral("Interest rate in row %1").arg(row + 1));
        pv += number(cells[2]) * std::exp(-yield * number(cells[0]));
    }
    // Large amounts, or negative yields over long times, can overflow the sum. A non-finite total
    // is refused rather than shown.
    if (!std::isfinite(pv)) {
        tellCalculator(QStringLiteral("The result is too large to show"));
        return;
    }
    pvResult_ = formatted(pv, valuePattern);
    pvlab_->setText(pvResult_);
}

void calcs::clrPV_Click()
{
    Grid1_->clearCells();
    pvResult_.clear();
    pvlab_->clear();
}

void calcs::logcalc_Click()
{
    const QString text = lgexpTxt_->text().trimmed();
    if (!isNumeric(text)) {
        tellCalculator(QStringLiteral("Invalid number"));
        return;
    }
    const double x = number(text);
    const double result = lgtyp_[0]->isChecked() ? std::exp(x) : (x > 0 ? std::log(x) : NAN);
    // No logarithm below zero, and no exponential beyond the double range.
    logResult_ = std::isfinite(result) ? formatted(result, logPattern) : QStringLiteral("NA");
    // NA is stored in logResult_ as well, so Copy then copies NA.
    lgCap_->setText(logResult_);
}

void calcs::irtyp_Click()
{
    static const std::array<QString, 4> rateLabels{QStringLiteral("Rate"), QStringLiteral("Price"),
                                                   QStringLiteral("LIBOR"), QStringLiteral("T-Bill")};
    // Only the checked button's label is written. Discrete relabels the second box as Frequency
    // and disables only the Today caption, not its box, whose text the Discrete branch of
    // convertRate_Click does not use.
    const bool discrete = irtyp_[0]->isChecked();
    for (int i = 0; i < int(irtyp_.size()); ++i) {
        if (irtyp_[i]->isChecked())
            tblab_->setText(rateLabels[i]);
    }
    maturityLab_->setText(discrete ? QStringLiteral("Frequency") : QStringLiteral("Maturity"));
    todayLab_->setEnabled(!discrete);
}

void calcs::convertRate_Click()
{
    // The option buttons are in the order of the quotes.
    auto quote = RateQuote::Discrete;
    // If no button is checked, the quote stays Discrete.
    for (int i = 0; i < int(irtyp_.size()); ++i) {
        if (irtyp_[i]->isChecked())
            quote = static_cast<RateQuote>(i);
    }
    const QString rateText = tdisc_->text().trimmed();
    if (!isNumeric(rateText)) {
        tellOrbmarket(QStringLiteral("Invalid Entry for ") + tblab_->text());
        return;
    }
    const double q = number(rateText);
    const QString todayText = Text2_[2]->text().trimmed();
    const QString maturityText = Text2_[3]->text().trimmed();

    double term = 0;
    if (quote == RateQuote::Discrete) {
        if (!(q > 0)) {
            tellOrbmarket(QStringLiteral("Invalid interest rate, please enter a positive decimal, e.g. 0.045"));
            return;
        }
        term = number(maturityText);
        // The frequency must be a whole number from 1 to maxFrequency: 12 passes, but 12.5 and 0
        // do not. term is read before the isNumeric test but is used only once that test has
        // passed.
        if (!isNumeric(maturityText) || term != std::floor(term) || term < 1 || term > maxFrequency) {
            tellOrbmarket(QStringLiteral("Invalid frequency, please enter an integer between 1 and 365"));
            return;
        }
    } else {
        if (todayText.isEmpty() || maturityText.isEmpty()) {
            tellOrbmarket(QStringLiteral("Please enter both dates"));
            return;
        }
        const auto today = readDate(todayText, locale_);
        // Today may be a number instead of a date. today is then empty, and the maturity can only
        // be given as a number of days.
        if (!today && !isNumeric(todayText)) {
            tellOrbmarket(QStringLiteral("Invalid Entry for Today"));
            return;
        }
        // The maturity is a date after today, or a number of days.
        std::optional<double> days;
        if (isNumeric(maturityText))
            days = number(maturityText);
        else if (const auto maturity = readDate(maturityText, locale_); maturity && today)
            days = double(today->daysTo(*maturity));
        // Zero or negative days are refused, and so is a maturity date on or before today.
        if (!days || !(*days > 0)) {
            tellOrbmarket(QStringLiteral("Invalid Entry for Maturity"));
            return;
        }
        // Only the Zero quote, which reads the box as a price, needs it positive here. LIBOR and
        // T-Bill values reach continuousRate with only the isNumeric check.
        if (quote == RateQuote::Zero && !(q > 0)) {
            tellOrbmarket(QStringLiteral("Invalid Price"));
            return;
        }
        term = *days;
    }
    // continuousRate gets the frequency as term for Discrete and the number of days otherwise. A
    // non-finite answer gets the same message as bad input.
    const double rate = continuousRate(quote, q, term);
    if (!std::isfinite(rate)) {
        tellOrbmarket(QStringLiteral("Invalid Entry for ") + tblab_->text());
        return;
    }
    rateResult_ = formatted(rate, ratePattern);
    ratelab_->setText(QStringLiteral("Interest Rate: ") + rateResult_);
    ratematlab_->setText(quote == RateQuote::Discrete
                             ? QString()
                             : QStringLiteral("Maturity: ") + formatted(term / 365, maturityPattern));
}

void calcs::clrRate_Click()
{
    tdisc_->clear();
    Text2_[2]->clear();
    Text2_[3]->clear();
    ratelab_->clear();
    ratematlab_->clear();
    rateResult_.clear();
}

void calcs::convertDate_Click()
{
    const QString todayText = Text2_[0]->text().trimmed();
    const QString futureText = Text2_[1]->text().trimmed();
    if (todayText.isEmpty() || futureText.isEmpty()) {
        tellOrbmarket(QStringLiteral("Please enter both dates"));
        return;
    }
    const auto today = readDate(todayText, locale_);
    if (!today) {
        tellOrbmarket(QStringLiteral("Invalid Entry for Today"));
        return;
    }
    const auto future = readDate(futureText, locale_);
    if (!future) {
        tellOrbmarket(QStringLiteral("Invalid Entry for Future Date"));
        return;
    }
    // Dividing by 365.0 keeps the division floating-point: 73 days gives 0.2, and a future date
    // before today gives a negative maturity.
    maturityResult_ = formatted(today->daysTo(*future) / 365.0, maturityPattern);
    matlab_->setText(QStringLiteral("Maturity: ") + maturityResult_);
}

void calcs::clrdate_Click()
{
    Text2_[0]->clear();
    Text2_[1]->clear();
    matlab_->setText(QStringLiteral("Maturity:"));
    maturityResult_.clear();
}

void calcs::calcDate_Click()
{
    const QString yearText = tDate_->text().trimmed();
    // A non-numeric year becomes 0 here, but the isNumeric test below still refuses it. Numeric
    // years are rounded, so 2003.6 becomes 2004.
    double year = isNumeric(yearText) ? std::round(number(yearText)) : 0;
    // A short year such as 3 or 03 is this century's.
    if (year < 1900)
        year += 2000;
    DateRule rule;
    rule.weekday = qtWeekday(Combo1_[0]->currentIndex());
    rule.after = Combo1_[1]->currentIndex() == 1;
    rule.anchor = qtWeekday(Combo1_[2]->currentIndex());
    rule.month = Combo1_[3]->currentIndex() + 1;
    // A year beyond 9999 sets rule.year to 0. findDate is then not called, and the invalid date
    // leads to the Invalid year message.
    rule.year = year >= 1 && year <= 9999 ? int(year) : 0;
    const QDate found = isNumeric(yearText) && rule.year != 0 ? findDate(rule) : QDate();
    if (!found.isValid()) {
        // A refusal keeps foundDate_ and cxDate_ from the last success, so Copy Date and Transfer
        // still use that earlier date.
        tellOrbmarket(QStringLiteral("Invalid year"));
        return;
    }
    foundDate_ = found;
    // The date is written in dateOrder_, the order detected from the locale at construction. The
    // Copy Date and Transfer handlers write it the same way.
    cxDate_->setText(formatDate(found, dateOrder_));
}

void calcs::cpDate_Click()
{
    if (!foundDate_.isValid()) {
        tellCalculator(QStringLiteral("Please calculate the date first"));
        return;
    }
    copyText(formatDate(foundDate_, dateOrder_));
}

void calcs::tfrDate_Click()
{
    if (!foundDate_.isValid()) {
        tellCalculator(QStringLiteral("Please calculate the date first"));
        return;
    }
    // Text2_[1] is the date-to-maturity panel's Future Date box.
    Text2_[1]->setText(formatDate(foundDate_, dateOrder_));
}

}  // namespace orb
