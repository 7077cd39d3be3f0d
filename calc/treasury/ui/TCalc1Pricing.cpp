// SPDX-License-Identifier: MIT
#include "calc/treasury/ui/TCalc1.h"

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
    // Each of the two handlers passes the error to its own reportError overload; a throw of any
    // other type is not caught here and leaves this function.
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
    // The fraction is shown as a percentage with the pattern's four decimals, so a yield of 0.0525
    // appears as 5.2500.
    return formatNumber(fraction * 100, u"###0.0000");
}

}  // namespace

void TCalc1::TBOK_Click()
{
    // The bool from the pricing step is dropped here; only thrown errors reach the reporter, while
    // refusals have already been shown as prompts.
    guarded(reporter_, [this] { priceBill(); });
}

void TCalc1::TbndOK_Click()
{
    guarded(reporter_, [this] { priceBond(); });
}

// A refusal leaves the results and the copies as they were.
bool TCalc1::priceBill()
{
    // Each pair is a box index and the name used if that entry is refused; the values come back in
    // the same order, so index 0 is the discount.
    const Result<std::vector<float>> in = readInputs({{0, "discount"}, {1, "days to maturity"}, {2, "face value"}});
    if (!in)
        return refused(in.refusal());
    const BillEntry bill{(*in)[0], (*in)[1], (*in)[2]};
    const Result<OrbTreasuryRecord> priced = calculator_.priceBill(tsyRec_[0], bill, compounding_);
    if (!priced)
        return refused(priced.refusal());

    // The new record replaces tsyRec_[0] before anything is shown, so the next bill pricing starts
    // from these results.
    const OrbTreasuryRecord& record = tsyRec_[0] = *priced;
    TBPrice->setText(formatNumber(record.price, u"#####00.00##"));
    TBYTM->setText(percentText(record.yield));
    TBYield->setText(percentText(record.yieldToMaturity));
    return true;
}

bool TCalc1::priceBond()
{
    const Result<std::vector<float>> in = readInputs({{4, "days to maturity"},
                                                      {5, "face value"},
                                                      {6, "coupon"},
                                                      {7, "days from last"},
                                                      {8, "days to next"},
                                                      {9, "tick size"}});
    if (!in)
        return refused(in.refusal());
    // The tick size is the sixth value read, from box 9.
    const float tickSize = (*in)[5];
    // Only a whole number from 1 to 1,000,000 is accepted: 32 passes, while 0, 32.5 and 2,000,000
    // are refused before the quote is read.
    if (tickSize < 1 || tickSize > 1e6f || tickSize != std::floor(tickSize)) {
        prompter_.tell(QStringLiteral("Invalid numeric entry for tick size"), PromptIcon::Critical);
        return false;
    }
    // -999 is the quote box's "no quote" mark.
    if (TBText[3]->text().trimmed() == QLatin1String("-999"))
        return false;
    // The quote is read with the tick size; a nullopt result means the quote could not be read,
    // and nothing is priced.
    const std::optional<QuotedPrice> quote = readQuotedPrice(TBText[3]->text(), tickSize, prompter_);
    if (!quote)
        return false;
    // Box 9 is rewritten with the tick size the quote reader returned, formatted as a whole
    // number.
    TBText[9]->setText(formatNumber(quote->tickSize, u"#########0"));
    const BondEntry bond{(*in)[0], (*in)[1], (*in)[2], (*in)[3], (*in)[4], *quote, couponFreq_};
    const Result<PricedBond> priced = calculator_.priceBond(tsyRec_[1], bond, compounding_);
    if (!priced)
        return refused(priced.refusal());

    // The record is stored even when no yield is found, so the price and accrued interest below
    // come from this pricing.
    const OrbTreasuryRecord& record = tsyRec_[1] = priced->record;
    TBndPrice->setText(formatNumber(record.price, u"#####00.00##"));
    // Accrued interest does not depend on the yield: shown either way, never stale.
    TBndAI->setText(formatNumber(record.accruedInterest, u"#####0.0000"));
    // With no yield, both yield boxes show N/A and the call still returns true, because a price
    // was stored and shown.
    if (!priced->yieldFound) {
        TBNDYTM[0]->setText(QStringLiteral("N/A"));
        TBNDYTM[1]->setText(QStringLiteral("N/A"));
        prompter_.tell(QStringLiteral("Unable to find a yield; please check the quote, coupon, and "
                                      "dates you entered"),
                       PromptIcon::Critical, QStringLiteral("T-Bond Calculator"));
        return true;
    }
    TBNDYTM[0]->setText(percentText(record.yield));
    TBNDYTM[1]->setText(percentText(record.convertedYield));
    return true;
}

// Returns false so that callers can show a refusal and leave in a single return statement.
bool TCalc1::refused(const Refusal& refusal)
{
    prompter_.tell(refusal);
    return false;
}

}  // namespace orb
