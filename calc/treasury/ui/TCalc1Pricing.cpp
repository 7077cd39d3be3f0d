// SPDX-License-Identifier: MIT
#include "calc/treasury/ui/TCalc1.h"

#include "calc/treasury/QuotedPrice.h"
#include "common/ErrorReport.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdint>

namespace orb {
namespace {

// The library is loaded on first use; a missing one goes to the error report.
template<typename Step>
void guarded(ErrorReporter& reporter, Step step)
{
    try {
        step();
    } catch (const AppError& error) {
        reporter.reportError(error);
    } catch (const std::exception& error) {
        reporter.reportError(error);
    }
}

QString percentText(double fraction)
{
    return formatNumber(fraction * 100, u"###0.0000");
}

}  // namespace

void TCalc1::TBOK_Click()
{
    guarded(reporter_, [this] { priceBill(); });
}

void TCalc1::TbndOK_Click()
{
    guarded(reporter_, [this] { priceBond(); });
}

// The record is filled in a copy and kept only when the library priced it, so
// a refusal leaves the results and the copies as they were.
bool TCalc1::priceBill()
{
    float discount = 0;
    float days = 0;
    float face = 0;
    if (!readInput(0, QStringLiteral("discount"), discount) || !readInput(1, QStringLiteral("days to maturity"), days)
        || !readInput(2, QStringLiteral("face value"), face))
        return false;

    OrbTreasuryRecord record = tsyRec_[0];
    record.kind = ORBBDT_KIND_BILL;
    record.discount = discount;
    record.daysToMaturity = days;
    record.yearsToMaturity = days / 365;
    record.faceHundreds = face / 100;
    const TreasuryFunctions& f = library_.functions();
    if (f.cCalcTBill(&record, compounding_) < 0)
        return refused();

    tsyRec_[0] = record;
    TBPrice->setText(formatNumber(record.price, u"#####00.00##"));
    TBYTM->setText(percentText(record.yield));
    TBYield->setText(percentText(record.yieldToMaturity));
    return true;
}

bool TCalc1::priceBond()
{
    float days = 0;
    float face = 0;
    float coupon = 0;
    float fromLast = 0;
    float toNext = 0;
    float tickSize = 0;
    if (!readInput(4, QStringLiteral("days to maturity"), days) || !readInput(5, QStringLiteral("face value"), face)
        || !readInput(6, QStringLiteral("coupon"), coupon) || !readInput(7, QStringLiteral("days from last"), fromLast)
        || !readInput(8, QStringLiteral("days to next"), toNext)
        || !readInput(9, QStringLiteral("tick size"), tickSize))
        return false;
    if (tickSize < 1 || tickSize > 1e6f || tickSize != std::floor(tickSize)) {
        prompter_.tell(QStringLiteral("Invalid numeric entry for tick size"), PromptIcon::Critical);
        return false;
    }
    // -999 is the quote box's "no quote" mark.
    if (TBText[3]->text().trimmed() == QLatin1String("-999"))
        return false;
    const std::optional<QuotedPrice> quote = readQuotedPrice(TBText[3]->text(), tickSize, prompter_);
    if (!quote)
        return false;
    TBText[9]->setText(formatNumber(quote->tickSize, u"#########0"));

    OrbTreasuryRecord record = tsyRec_[1];
    record.kind = ORBBDT_KIND_BOND;
    record.yearsToMaturity = days / 365;
    record.faceValue = face;
    record.couponRate = coupon / 100;
    record.yearsSinceLastCoupon = fromLast / 365;
    record.yearsToNextCoupon = toNext / 365;
    record.tickSize = static_cast<float>(quote->tickSize);
    record.couponsPerYear = couponFreq_;
    record.wholePoints = static_cast<float>(quote->wholePoints);
    record.ticks = static_cast<float>(quote->ticks);
    const TreasuryFunctions& f = library_.functions();
    const std::int32_t status = f.cCalcTBnd(&record, ORBBDT_BOND_FROM_QUOTE, compounding_);
    if (status < 0)
        return refused();

    TBndPrice->setText(formatNumber(record.price, u"#####00.00##"));
    // Accrued interest does not depend on the yield: shown either way, never stale.
    TBndAI->setText(formatNumber(record.accruedInterest, u"#####0.0000"));
    // The status says whether a yield was found: a bond quoted above its cash
    // flows' value has a true yield below zero.
    const double y = record.yield;
    if (status == ORBBDT_NO_YIELD) {
        tsyRec_[1] = record;
        TBNDYTM[0]->setText(QStringLiteral("N/A"));
        TBNDYTM[1]->setText(QStringLiteral("N/A"));
        prompter_.tell(QStringLiteral("Unable to find a yield; please check the quote, coupon, and "
                                      "dates you entered"),
                       PromptIcon::Critical, QStringLiteral("T-Bond Calculator"));
        return true;
    }
    const double perYear = record.couponsPerYear;
    const double growth = std::pow(1 + y / perYear, perYear);
    const double converted =
        compounding_ == continuous ? std::log(growth) : (std::pow(growth, 1 / compounding_) - 1) * compounding_;
    record.growthFactor = static_cast<float>(growth);
    record.convertedYield = static_cast<float>(converted);
    tsyRec_[1] = record;
    TBNDYTM[0]->setText(percentText(y));
    TBNDYTM[1]->setText(percentText(converted));
    return true;
}

// The library's refusal, in its own words.
bool TCalc1::refused()
{
    QString reason = library_.lastMessage();
    if (reason.isEmpty())
        reason = QStringLiteral("The treasury library could not value these entries");
    prompter_.tell(reason, PromptIcon::Critical);
    return false;
}

}  // namespace orb
