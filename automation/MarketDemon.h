// SPDX-License-Identifier: MIT
#pragma once

#include "automation/DemonHooks.h"
#include "automation/MarketReplay.h"
#include "excel/Spreadsheet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

namespace orb {

struct ClientState;
class MarketSender;
class SheetRunner;
class classLocale;

// The console's nine commands, each sent as header "dummy".
enum class ConsoleCommand { Initialize, Start, Pause, Resume, EndPeriod, Quit, AutoOn, AutoOff, SaveOutput };
QString consoleHeader(ConsoleCommand command);

// The program trader of a controlling client: the console's commands, the
// pass over the worksheet that keeps the sheet's quotes in the market, the
// dividends, payoffs and news typed into the sheet, the log of trades and
// best quotes written back into it, and the replay of a recorded order
// sheet. No widgets: the window shows its state and calls it; the
// dispatcher calls it through DemonHooks. Sheet calls go through the
// runner, so they may run where the spreadsheet lives.
class MarketDemon final : public QObject, public DemonHooks {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketDemon)

public:
    static constexpr auto defaultCaption = "ORB Program Razidi";

    MarketDemon(ClientState& state, MarketSender& sender, SheetRunner& runner, const classLocale& locale,
                QObject* parent = nullptr);
    ~MarketDemon() override;

    // The program-trader sheet; null for none. Its dividends (J) and news
    // (L) are sent as they are typed.
    void setSheet(std::shared_ptr<sheet::Sheet> sheet);
    bool hasSheet() const { return sheet_ != nullptr; }

    // "OK, Transmit" / "Cancel Transmission": the pass sends only while set.
    void setTransmit(bool on) { transmit_ = on; }
    bool transmit() const { return transmit_; }
    // "Send payoffs at time zero".
    void setPayoffsAtTimeZero(bool on) { payoffsAtTimeZero_ = on; }
    bool payoffsAtTimeZero() const { return payoffsAtTimeZero_; }
    // "Write out best Bid/Offer".
    void setLogBestQuotes(bool on) { logBestQuotes_ = on; }
    bool logBestQuotes() const { return logBestQuotes_; }

    // The securities the sheet has rows for: those of the case.
    int nPrice() const;

    void sendConsoleCommand(ConsoleCommand command);
    // "Pay div": the dividends of column J.
    void payDividends();
    // "Override Waiting for Dividends".
    void overrideDividendWait();
    // "Send Asks" / "Send Bids": n quotes for security 1, n read from the
    // box, 100 when it holds no number. Bound by the send limit: the burst
    // ends at the first refused send.
    struct Burst {
        int n = 0;
        bool boxReplaced = false;  // the box did not hold a number: it shows n
    };
    Burst sendTestBurst(bool asks, const QString& boxText);

    // The replay: data read from the sheet at Start; the sheet's name is
    // checked by the window.
    void startReplay(const std::shared_ptr<sheet::Sheet>& sheet);
    void stopReplay();
    const MarketReplay& replay() const { return replay_; }

    const QString& caption() const { return caption_; }
    // Log rows written so far.
    int logRows() const { return logRows_; }

    // DemonHooks
    void reset(int period, int trial) override;
    void checkDivWait() override;
    void checkMMDiv() override;
    void CheckPtrader(int nBidCol, int nAskCol) override;
    void pTtraderReplay(int trial, int period, int time) override;
    void writeLast(int trial, int period, int time, int security, const QString& price,
                   const QString& quantity) override;
    void writeBBO(int trial, int period, int time, int security, const QString& bidPrice, const QString& bidQuantity,
                  const QString& askPrice, const QString& askQuantity) override;
    void queueDrained() override;

Q_SIGNALS:
    void captionChanged(const QString& caption);
    // The replay has read its sheet and runs.
    void replayStarted();
    // A sheet call was refused, or a text cannot be sent: for the window.
    void problem(const QString& text);

private:
    struct Relay;
    using LogRow = std::array<QVariant, 9>;

    static sheet::SheetRange watchedCells();
    bool actsOnSheet() const;
    void send(const QString& header, const QString& item1, const QString& item2 = {}, const QString& item3 = {},
              const QString& item4 = {});
    void sendAfterReset(const QString& header, const QString& item1, const QString& item2 = {});
    void onSheetChanged(const sheet::SheetRange& changed);
    // onlyNew: the backend did not say which cells changed; only those
    // that differ from what was last seen are sent.
    void sendSheetChanges(const sheet::SheetRange& range, const sheet::CellBlock& values, bool onlyNew);
    // Reads column `column` of the securities' rows, then calls
    // fn(security, value) for each cell that is not empty, then after
    // (also when the read is refused).
    void forEachSecurityCell(int column, std::function<void(int, const sheet::CellValue&)> fn,
                             std::function<void()> after = {});
    void log(LogRow row);
    void setCaption(const QString& caption);

    ClientState& state_;
    MarketSender& sender_;
    SheetRunner& runner_;
    const classLocale& locale_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<sheet::Sheet> sheet_;
    int watchId_ = -1;
    sheet::CellBlock seen_;  // the watched cells as last read
    bool transmit_ = false;
    bool payoffsAtTimeZero_ = false;
    bool logBestQuotes_ = false;
    bool passRunning_ = false;
    int logRows_ = 0;
    std::vector<LogRow> pendingLog_;  // rows logRows_ - size() + 1 .. logRows_
    MarketReplay replay_;
    QString caption_ = QString::fromLatin1(defaultCaption);
};

}  // namespace orb
