// SPDX-License-Identifier: MIT
#include "automation/MarketReplay.h"

#include "automation/DemonFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/NumberFormat.h"

#include <cmath>
#include <optional>

namespace orb {
namespace {

// Columns of the replay sheet, 0-based in the data read from A1.
enum Column : int {
    // Indices count from column A at 0, so Trial = 1 is column B; columns H and I (indices 7 and
    // 8) are never read.
    Trial = 1,
    Period = 2,
    Time = 3,
    SecurityNumber = 4,
    Action = 5,
    Trader = 6,
    Quantity = 9,
    Price = 10
};
// Eleven columns reach index Price = 10, and load widens any narrower block to this width, so each
// at() on a Column stays within the block.
constexpr int kColumns = 11;  // A to K
// Row 1 holds headings. A rewind restarts here, while load starts at 1, so after a load row 1 is
// examined and passed as Skip when its trial cell is not a number.
constexpr int kFirstDataRow = 2;

// A cell as the text sent for it: numbers in the "######0.#####" form of
// the user's locale, so they travel as numbers.
QString itemText(const sheet::CellValue& value, const classLocale& locale)
{
    if (const auto number = cellNumber(value))
        return priceFormat(*number, locale);
    return sheet::cellText(value);
}

}  // namespace

MarketReplay::MarketReplay(const classLocale& locale)
    : locale_(locale)
{
}

void MarketReplay::load(sheet::CellBlock data)
{
    if (data.columns() < kColumns)
        data = sheet::CellBlock(data.rows(), kColumns);
    data_ = std::move(data);
    // Indexed by 1-based sheet row; slot 0 is unused because the pointer never goes below 1.
    sent_.assign(static_cast<std::size_t>(data_.rows()) + 1, false);
    loaded_ = true;
    pointer_ = 1;
    seenMarket_ = false;
    caption_.clear();
}

void MarketReplay::advance(int trial, int period, int time, const GoOn& goOn, const Send& send)
{
    if (!loaded_)
        return;
    // Pairs compare trial first, then period. After (2, 3), a tick at (2, 1) or (1, 5) rewinds,
    // while (2, 3) again or (3, 1) carries on from the pointer.
    if (seenMarket_ && std::pair(trial, period) < std::pair(lastTrial_, lastPeriod_))
        pointer_ = kFirstDataRow;
    seenMarket_ = true;
    lastTrial_ = trial;
    lastPeriod_ = period;
    while (pointer_ <= data_.rows() && goOn()) {
        const int row = pointer_;
        // Rows sent before a rewind are passed here without being examined again, which keeps each
        // row to one send.
        if (sent_[static_cast<std::size_t>(row)]) {
            ++pointer_;
            continue;
        }
        const Verdict verdict = examine(row, trial, period, time);
        // The pointer stays on this row, so the next tick begins by examining it again.
        if (verdict == Verdict::NotYetDue)
            return;
        if (verdict == Verdict::Due) {
            // A due row with no valid order is passed unmarked, so after a rewind it is examined
            // again.
            if (const auto order = orderAt(row)) {
                // A refused send returns before the increment, so this row stays unsent and first
                // in line at the next tick.
                if (!send(*order))
                    return;
                sent_[static_cast<std::size_t>(row)] = true;
            }
        }
        ++pointer_;
    }
}

MarketReplay::Verdict MarketReplay::examine(int row, int trial, int period, int time)
{
    const auto cell = [&](int column) { return cellNumber(data_.at(row - 1, column)); };
    const auto rowTrial = cell(Trial);
    // A later trial or period ends the call at this row, so the scan depends on the sheet being in
    // trial-then-period order.
    if (!rowTrial || *rowTrial < trial)
        return Verdict::Skip;
    if (*rowTrial > trial)
        return Verdict::NotYetDue;
    const auto rowPeriod = cell(Period);
    if (!rowPeriod || *rowPeriod < period)
        return Verdict::Skip;
    if (*rowPeriod > period)
        return Verdict::NotYetDue;
    const auto rowTime = cell(Time);
    if (!rowTime)
        return Verdict::Skip;
    caption_ = QStringLiteral("Processing row ") + QString::number(row) + QStringLiteral("; Time ")
        + sheet::cellText(data_.at(row - 1, Time));
    // Time counts down: a row with time 120 is not yet due at 150, and is due at 120 or 90.
    return *rowTime < time ? Verdict::NotYetDue : Verdict::Due;
}

// The row's order; none for a security below 1, an action not in the
// list, or a text the protocol cannot carry.
std::optional<ReplayOrder> MarketReplay::orderAt(int row) const
{
    const auto& cells = [&](int column) -> const sheet::CellValue& { return data_.at(row - 1, column); };
    const auto number = cellNumber(cells(SecurityNumber));
    // A text security is read through safeSingle in the locale. Either way it is rounded to
    // nearest, so 2.4 gives 2 and 2.6 gives 3.
    const double security = std::nearbyint(
        number ? *number : static_cast<double>(safeSingle(sheet::cellText(cells(SecurityNumber)), locale_)));
    // The negated test also refuses NaN, and the upper bound keeps the int cast in range.
    if (!(security >= 1 && security <= 1e6))
        return std::nullopt;
    QString action = sheet::cellText(cells(Action)).toLower();
    const bool byProgram = action.startsWith(QLatin1String("p "));
    if (byProgram)
        action.remove(0, 2);
    static const QStringList kVerbs = {QStringLiteral("bid"), QStringLiteral("ask"), QStringLiteral("buy"),
                                       QStringLiteral("sell")};
    if (!kVerbs.contains(action))
        return std::nullopt;
    ReplayOrder order{row,
                      sheet::cellText(cells(Trader)),
                      action,
                      static_cast<int>(security),
                      itemText(cells(Price), locale_),
                      itemText(cells(Quantity), locale_),
                      byProgram};
    // header() frames the trader with "@", so an empty name or one holding "@" is refused, as is
    // any field that fitsOneField rejects.
    if (order.trader.isEmpty() || !fitsOneField(order.trader) || order.trader.contains(QLatin1Char('@'))
        || !fitsOneField(order.price) || !fitsOneField(order.quantity))
        return std::nullopt;
    return order;
}

}  // namespace orb
