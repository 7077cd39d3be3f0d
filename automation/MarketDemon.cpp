// SPDX-License-Identifier: MIT
#include "automation/MarketDemon.h"

#include "automation/DemonFormat.h"
#include "automation/DemonSheet.h"
#include "automation/MarketSender.h"
#include "automation/ProgramTraderPass.h"
#include "automation/SheetRunner.h"
#include "trading/state/ClientState.h"
#include "common/numeric/classLocale.h"
#include "common/numeric/NumberFormat.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace orb {
namespace {

constexpr const char* kConsoleHeaders[] = {"initializemarket", "startperiod", "pausemarket",
                                           "resumemarket",     "endperiod",   "quitmarket",
                                           "automodeon",       "automodeoff", "saveexcel"};

}  // namespace

// Dividends and news are watched on the rows any case can have.
sheet::SheetRange MarketDemon::watchedCells()
{
    return demon::securityRows(SecurityTable::maxSecurities, demon::Dividend, demon::Info);
}

QString consoleHeader(ConsoleCommand command)
{
    return QString::fromLatin1(kConsoleHeaders[static_cast<int>(command)]);
}

// Hands the spreadsheet's change reports, which may come on any thread, to
// the demon's thread; it outlives the demon until its queue is done.
struct MarketDemon::Relay final : QObject {
    QPointer<MarketDemon> demon;
};

MarketDemon::MarketDemon(ClientState& state, MarketSender& sender, SheetRunner& runner, const classLocale& locale,
                         QObject* parent)
    : QObject(parent)
    , state_(state)
    , sender_(sender)
    , runner_(runner)
    , locale_(locale)
    , relay_(new Relay, [](Relay* relay) { relay->deleteLater(); })
    , replay_(locale)
{
    relay_->demon = this;
}

MarketDemon::~MarketDemon()
{
    setSheet(nullptr);
}

int MarketDemon::nPrice() const
{
    return state_.securities.nSecAlloc();
}

void MarketDemon::setSheet(std::shared_ptr<sheet::Sheet> sheet)
{
    if (sheet_ && watchId_ >= 0)
        runner_.run([old = sheet_, id = watchId_] {
            old->unwatch(id);
            return SheetRunner::Continuation();
        });
    watchId_ = -1;
    sheet_ = std::move(sheet);
    seen_ = sheet::CellBlock(watchedCells().rows, watchedCells().columns);
    if (!sheet_)
        return;
    std::weak_ptr<Relay> relay = relay_;
    runner_.run([sheet = sheet_, relay, self = QPointer<MarketDemon>(this)]() -> SheetRunner::Continuation {
        // What the sheet holds when chosen is not sent; what changes after is.
        auto seen = sheet->read(watchedCells());
        const auto id = sheet->watch(watchedCells(), [relay](const sheet::SheetRange& changed) {
            if (const auto r = relay.lock()) {
                QMetaObject::invokeMethod(
                    r.get(),
                    [target = r.get(), changed] {
                        if (target->demon)
                            target->demon->onSheetChanged(changed);
                    },
                    Qt::QueuedConnection);
            }
        });
        return [self, sheet, id, seen = std::move(seen)] {
            if (!self || self->sheet_ != sheet)
                return;
            if (id)
                self->watchId_ = id.value();
            if (seen)
                self->seen_ = seen.value();
        };
    });
}

bool MarketDemon::actsOnSheet() const
{
    return state_.flags.isPRazidi && sheet_;
}

void MarketDemon::send(const QString& header, const QString& item1, const QString& item2, const QString& item3,
                       const QString& item4)
{
    sender_.send(header, item1, item2, item3, item4);
}

void MarketDemon::sendAfterReset(const QString& header, const QString& item1, const QString& item2)
{
    sender_.resetSendCount();
    send(header, item1, item2);
}

void MarketDemon::sendConsoleCommand(ConsoleCommand command)
{
    // A period ended early never saw its two-seconds notice: the payoffs
    // sent at its time zero must still be waited for.
    if (command == ConsoleCommand::EndPeriod && payoffsAtTimeZero_)
        sendAfterReset(QStringLiteral("waitfordiv"), QStringLiteral("dum"));
    sendAfterReset(consoleHeader(command), QStringLiteral("dummy"));
}

void MarketDemon::overrideDividendWait()
{
    send(QStringLiteral("dontwaitfordiv"), QStringLiteral("dum"));
}

MarketDemon::Burst MarketDemon::sendTestBurst(bool asks, const QString& boxText)
{
    Burst burst;
    double typed = 0;
    if (locale_.toNumber(boxText, typed) && std::isfinite(typed)) {
        burst.n = static_cast<int>(std::clamp(std::nearbyint(typed), -1e9, 1e9));
    } else {
        burst.n = 100;
        burst.boxReplaced = true;
    }
    for (int k = 1; k <= burst.n && !sender_.sendLimited(); ++k) {
        const double step = static_cast<double>(k) / burst.n;
        send(asks ? QStringLiteral("ask") : QStringLiteral("bid"), QStringLiteral("1"),
             formatFixed(asks ? 100 - step : 12 + step, 2, locale_.decimalSeparator()), QStringLiteral("50"));
    }
    return burst;
}

void MarketDemon::reset(int period, int trial)
{
    if (!actsOnSheet())
        return;
    sheet::CellBlock cell(1, 1);
    cell.at(0, 0) = static_cast<double>(trial) * 1000 + period;
    runner_.run([sheet = sheet_, cell] {
        // A sheet that cannot take the mark is reported by the next read of the pass.
        static_cast<void>(sheet->write(sheet::SheetRange::cell(1, demon::PeriodCell), cell));
        return SheetRunner::Continuation();
    });
}

void MarketDemon::checkDivWait()
{
    if (!actsOnSheet() || state_.flags.marketPaused)
        return;
    send(payoffsAtTimeZero_ ? QStringLiteral("waitfordiv") : QStringLiteral("dontwaitfordiv"), QStringLiteral("dum"));
}

void MarketDemon::forEachSecurityCell(int column, std::function<void(int, const sheet::CellValue&)> fn,
                                      std::function<void()> after)
{
    const int n = nPrice();
    if (!sheet_ || n < 1)
        return;
    runner_.run([sheet = sheet_, n, column, self = QPointer<MarketDemon>(this), fn = std::move(fn),
                 after = std::move(after)]() -> SheetRunner::Continuation {
        auto values = sheet->read(demon::securityRows(n, column, column));
        return [self, values = std::move(values), fn, after] {
            if (!self)
                return;
            if (!values) {
                Q_EMIT self->problem(values.refusal().text);
                // A wait for payoffs that cannot be read must still end.
                if (after)
                    after();
                return;
            }
            for (int r = 0; r < values->rows(); ++r) {
                const sheet::CellValue& value = values->at(r, 0);
                if (!sheet::cellText(value).isEmpty())
                    fn(r + 1, value);
            }
            if (after)
                after();
        };
    });
}

// At time zero: the payoffs of column K, then the end of the wait. A cell
// that holds no number is not a payoff and is left out.
void MarketDemon::checkMMDiv()
{
    if (!actsOnSheet() || !payoffsAtTimeZero_)
        return;
    forEachSecurityCell(
        demon::Payoff,
        [this](int security, const sheet::CellValue& value) {
            double payoff = 0;
            if (const auto number = cellNumber(value))
                payoff = *number;
            else if (!locale_.toNumber(sheet::cellText(value), payoff))
                return;
            sendAfterReset(QStringLiteral("mmdiv"), QString::number(security),
                           formatFixed(payoff, 5, locale_.decimalSeparator()));
        },
        [this] { send(QStringLiteral("dontwaitfordiv"), QStringLiteral("dum")); });
}

// Every cell of column J that is not empty; a text that is no number pays 0.
void MarketDemon::payDividends()
{
    forEachSecurityCell(demon::Dividend, [this](int security, const sheet::CellValue& value) {
        double dividend = 0;
        if (const auto number = cellNumber(value))
            dividend = *number;
        else if (!locale_.toNumber(sheet::cellText(value), dividend))
            dividend = 0;
        sendAfterReset(QStringLiteral("nonliqdiv"), QString::number(security),
                       formatFixed(dividend, 5, locale_.decimalSeparator()));
    });
}

}  // namespace orb
