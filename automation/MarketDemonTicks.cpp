// SPDX-License-Identifier: MIT
// What the program trader does as the market moves: the pass over the
// sheet on every tick, the sheet's dividends and news as they are typed,
// the log of trades and best quotes, and the replay.
#include "automation/DemonFormat.h"
#include "automation/DemonSheet.h"
#include "automation/MarketDemon.h"
#include "automation/MarketSender.h"
#include "automation/ProgramTraderPass.h"
#include "automation/SheetRunner.h"
#include "trading/state/ClientState.h"
#include "common/numeric/classLocale.h"
#include "common/numeric/NumberFormat.h"

namespace orb {

// Works through MarketDemon's sheet calls as runner jobs. Each job reads or writes the sheet and
// returns a continuation that applies the result to the demon. A QPointer guards each
// continuation, so a destroyed demon is skipped. The pass pairs rows B..I with each security's
// books and best quotes and sends what programTraderQuotes returns; passRunning_ keeps one pass in
// flight. Log lines wait in pendingLog_ until queueDrained writes them as one block. The replay
// loads its sheet once, then hands due orders to the sender tick by tick.
void MarketDemon::CheckPtrader(int nBidCol, int nAskCol)
{
    const Flags& flags = state_.flags;
    const int n = nPrice();
    // Each guard skips this tick: no acting sheet, a paused market, a pass still out, transmission
    // cancelled, no connection, or no securities.
    if (!actsOnSheet() || flags.marketPaused || passRunning_ || !transmit_ || !sender_.connected() || n < 1)
        return;
    // Set before the job is queued. It is cleared by the continuation or below when the runner
    // refuses the job, so ticks arriving while the read is out are skipped.
    passRunning_ = true;
    // A job the runner could not take never ends the pass itself.
    const bool taken = runner_.run(
        [sheet = sheet_, n, self = QPointer<MarketDemon>(this), nBidCol, nAskCol]() -> SheetRunner::Continuation {
            // securityRows(n, B, I) starts at row 2, because security 1 sits on row 2; with n = 3
            // it reads B2:I4, eight columns per security.
            auto rows = sheet->read(demon::securityRows(n, demon::BidPrice, demon::ForcedAskQuantity));
            return [self, rows = std::move(rows), nBidCol, nAskCol] {
                if (!self)
                    return;
                // Cleared before any early return, so a refused read or a lost connection does not
                // block the next tick.
                self->passRunning_ = false;
                // A refused read ends the pass, and the window says why; the
                // next tick tries again.
                if (!rows) {
                    Q_EMIT self->problem(rows.refusal().text);
                    return;
                }
                // Checked again because the connection may have dropped while the read was out.
                if (!self->sender_.connected())
                    return;
                const SecurityTable& table = self->state_.securities;
                std::vector<PassMarket> market;
                // Stops at the shorter of the rows read and the securities now allocated, since
                // the count may differ from the n taken before the read.
                for (int s = 1; s <= rows->rows() && s <= table.nSecAlloc(); ++s) {
                    const SecurityRecord& record = table.at(s)->record;
                    PassMarket m;
                    m.bidBookEmpty = record.bidBook.empty();
                    m.askBookEmpty = record.askBook.empty();
                    self->locale_.toNumber(table.mktData().cell(s, nBidCol), m.bestBid);
                    self->locale_.toNumber(table.mktData().cell(s, nAskCol), m.bestAsk);
                    market.push_back(m);
                }
                // The send count is reset before each quote, as sendAfterReset does for single
                // messages.
                for (const DemonQuote& quote : programTraderQuotes(rows.value(), market)) {
                    self->sender_.resetSendCount();
                    self->send(quote.header, QString::number(quote.security), priceFormat(quote.price, self->locale_),
                               priceFormat(quote.quantity, self->locale_));
                }
            };
        });
    // A refused job never produces a continuation to clear the flag, so it is cleared here.
    if (!taken)
        passRunning_ = false;
}

// Read while paused too: a change made then is seen, and never sent later.
void MarketDemon::onSheetChanged(const sheet::SheetRange& changed)
{
    const int n = nPrice();
    if (!sheet_ || n < 1)
        return;
    // Only rows of the case's n securities and columns J..L count. With n = 4, a report of J2:L60
    // becomes J2:L5; a change wholly in column A gives an invalid range, and nothing is read.
    const sheet::SheetRange range = changed.intersection(demon::securityRows(n, demon::Dividend, demon::Info));
    if (!range.valid())
        return;
    // Calc reports every change as one of the whole watched range.
    const bool onlyNew = changed == watchedCells();
    runner_.run([sheet = sheet_, range, onlyNew, self = QPointer<MarketDemon>(this)]() -> SheetRunner::Continuation {
        auto values = sheet->read(range);
        // Answers about a sheet no longer chosen are dropped.
        return [self, from = sheet.get(), range, onlyNew, values = std::move(values)] {
            // Results are dropped silently if the demon is gone, the sheet was replaced or the
            // read was refused.
            if (self && self->sheet_.get() == from && values)
                self->sendSheetChanges(range, values.value(), onlyNew);
        };
    });
}

// Column J: the dividend, paid now; column L: news. Empty cells, and texts
// the protocol cannot carry, are not sent.
void MarketDemon::sendSheetChanges(const sheet::SheetRange& range, const sheet::CellBlock& values, bool onlyNew)
{
    const sheet::SheetRange watched = watchedCells();
    for (int r = 0; r < values.rows(); ++r) {
        // range.row + r is the sheet row; the security is one less, so row 3 is security 2.
        const QString security = QString::number(range.row + r - 1);
        for (int c = 0; c < values.columns(); ++c) {
            const int column = range.column + c;
            const sheet::CellValue& value = values.at(r, c);
            // seen_ is indexed from the watched range's top-left, row 2, column J, so sheet row 3,
            // column L maps to seen_(1, 2).
            sheet::CellValue& seen = seen_.at(range.row + r - watched.row, column - watched.column);
            const bool changed = seen != value;
            // seen_ is updated before any skip, column K included, so the next whole-range report
            // compares against this read.
            seen = value;
            if ((onlyNew && !changed) || state_.flags.marketPaused)
                continue;
            // Column K lies inside the watched range, but checkMMDiv sends it only at time zero,
            // so its changes are recorded and not sent.
            if (column != demon::Dividend && column != demon::Info)
                continue;
            const QString text = column == demon::Dividend ? generalText(value, locale_) : sheet::cellText(value);
            if (text.isEmpty())
                continue;
            if (!fitsOneField(text)) {
                Q_EMIT problem(
                    QStringLiteral("The text in %1 contains !, | or #, which cannot be sent; it was not sent")
                        .arg(sheet::SheetRange::cell(range.row + r, column).a1()));
                continue;
            }
            sendAfterReset(column == demon::Dividend ? QStringLiteral("nonliqdiv") : QStringLiteral("info"), security,
                           text);
        }
    }
}

void MarketDemon::writeLast(int trial, int period, int time, int security, const QString& price,
                            const QString& quantity)
{
    if (!actsOnSheet() || state_.flags.marketPaused)
        return;
    log({QStringLiteral("Last"), trial, period, time, security, price, quantity, QVariant(), QVariant()});
}

void MarketDemon::writeBBO(int trial, int period, int time, int security, const QString& bidPrice,
                           const QString& bidQuantity, const QString& askPrice, const QString& askQuantity)
{
    if (!actsOnSheet() || state_.flags.marketPaused || !logBestQuotes_)
        return;
    log({QStringLiteral("BBO"), trial, period, time, security, bidPrice, bidQuantity, askPrice, askQuantity});
}

// Numbers go into the sheet as numbers.
void MarketDemon::log(LogRow row)
{
    // The count rises for every line, even past the 65000 cap where nothing more is queued, so
    // logRows() keeps growing.
    ++logRows_;
    if (logRows_ > demon::logRowCap)
        return;
    for (QVariant& value : row) {
        double number = 0;
        // Trial, period, time and security become doubles. A text the locale reads as a number
        // becomes that number, so "12,5" under a comma locale becomes 12.5; the label and empty
        // values stay as they are.
        if (value.typeId() == QMetaType::Int)
            value = value.toDouble();
        else if (value.typeId() == QMetaType::QString && locale_.toNumber(value.toString(), number))
            value = number;
    }
    pendingLog_.push_back(std::move(row));
}

// One block write for every line logged since the last drained queue.
void MarketDemon::queueDrained()
{
    if (pendingLog_.empty() || !sheet_)
        return;
    const int rows = static_cast<int>(pendingLog_.size());
    // The pending rows end at the last row written. For example, logRows_ = 65002 with three
    // pending gives min 65000 and first row 64998, so the block fills 64998..65000.
    const int first = std::min(logRows_, demon::logRowCap) - rows + 1;
    sheet::CellBlock block(rows, demon::logColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < demon::logColumns; ++c)
            block.at(r, c) = pendingLog_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    // The rows now belong to the job; the next drain starts with lines logged after this point.
    pendingLog_.clear();
    const sheet::SheetRange range{first, demon::LogFirst, rows, demon::logColumns};
    runner_.run([sheet = sheet_, range, block = std::move(block),
                 self = QPointer<MarketDemon>(this)]() -> SheetRunner::Continuation {
        const sheet::SheetStatus written = sheet->write(range, block);
        // A successful write needs no follow-up, so an empty continuation is returned.
        if (written)
            return {};
        return [self, why = written.refusal().text] {
            if (self)
                Q_EMIT self->problem(why);
        };
    });
}

void MarketDemon::startReplay(const std::shared_ptr<sheet::Sheet>& sheet)
{
    runner_.run([sheet, self = QPointer<MarketDemon>(this)]() -> SheetRunner::Continuation {
        const auto used = sheet->usedRange();
        // Reads columns A..K from row 1 to the used range's last row; with no used range, only row
        // 1 is read.
        const int last = used ? std::max(used->lastRow(), 1) : 1;
        auto data = sheet->read({1, 1, last, 11});
        return [self, data = std::move(data)] {
            if (!self)
                return;
            if (!data) {
                Q_EMIT self->problem(data.refusal().text);
                return;
            }
            // The replay is marked running only once its data is loaded; a refused read leaves
            // replayRunning as it was.
            self->replay_.load(data.value());
            self->state_.flags.replayRunning = true;
            self->setCaption(QStringLiteral("Replay initialized"));
            Q_EMIT self->replayStarted();
        };
    });
}

void MarketDemon::stopReplay()
{
    state_.flags.replayRunning = false;
}

void MarketDemon::pTtraderReplay(int trial, int period, int time)
{
    const Flags& flags = state_.flags;
    if (!flags.replayRunning || !flags.isPRazidi || !replay_.loaded() || flags.marketPaused || !sender_.connected())
        return;
    // Handed to advance along with sendOrder; unlike the entry check, it also requires
    // demonMarketRunning.
    const auto goOn = [this] {
        return state_.flags.demonMarketRunning && !state_.flags.marketPaused && sender_.connected();
    };
    const auto sendOrder = [this](const ReplayOrder& order) {
        if (!sender_.connected())
            return false;
        sender_.resetSendCount();
        // The fifth field carries "True" or "False" from the order's byProgram flag.
        send(order.header(), QString::number(order.security), order.price, order.quantity,
             order.byProgram ? QStringLiteral("True") : QStringLiteral("False"));
        return true;
    };
    replay_.advance(trial, period, time, goOn, sendOrder);
    // An empty replay caption leaves the current caption in place.
    if (!replay_.caption().isEmpty())
        setCaption(replay_.caption());
}

void MarketDemon::setCaption(const QString& caption)
{
    // An unchanged caption emits nothing, so a replay repeating its caption each tick raises no
    // signal.
    if (caption == caption_)
        return;
    caption_ = caption;
    Q_EMIT captionChanged(caption_);
}

}  // namespace orb
