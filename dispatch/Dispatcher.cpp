// SPDX-License-Identifier: MIT
#include "dispatch/Dispatcher.h"

#include "common/Cp1252.h"
#include "common/ErrorReport.h"
#include "common/numeric/classLocale.h"
#include "dispatch/handlers/Handlers.h"
#include "net/wire/Message.h"
#include "trading/state/ClientState.h"
#include "trading/state/TradingRoutines.h"

#include <array>
#include <utility>

namespace orb {
namespace {

// Incoming headers in the order they are tested. Headers are distinct, so a
// hash lookup selects the same handler as testing them in turn.
const std::array<std::pair<std::string_view, Handler>, 91> dispatchTable = {{
    {"tradeconfirm", &handlers::onTradeconfirm},
    {"msgbox", &handlers::onMsgbox},
    {"badpassword", &handlers::onBadpassword},
    {"logout", &handlers::onLogout},
    {"exlInfo", &handlers::onExlInfo},
    {"suspend", &handlers::onSuspend},
    {"unsuspend", &handlers::onUnsuspend},
    {"nstock", &handlers::onNstock},
    {"name", &handlers::onName},
    {"cash", &handlers::onCash},
    {"numeraire", &handlers::onNumeraire},
    {"mvrank", &handlers::onMvrank},
    {"mktval", &handlers::onMktval},
    {"hilo", &handlers::onHilo},
    {"endow", &handlers::onEndow},
    {"maxq", &handlers::onMaxq},
    {"actionbuy", &handlers::onActionbuy},
    {"actionsell", &handlers::onActionsell},
    {"buyvwap", &handlers::onBuyvwap},
    {"sellvwap", &handlers::onSellvwap},
    {"htmlinfo", &handlers::onHtmlinfo},
    {"info", &handlers::onInfo},
    {"exit", &handlers::onExit},
    {"id", &handlers::onId},
    {"mktmak", &handlers::onMktmak},
    {"maxspread", &handlers::onMaxspread},
    {"allowprivate", &handlers::onAllowprivate},
    {"prebid", &handlers::onCallbid},
    {"callbid", &handlers::onCallbid},
    {"preask", &handlers::onCallask},
    {"callask", &handlers::onCallask},
    {"bid", &handlers::onBid},
    {"ask", &handlers::onAsk},
    {"div", &handlers::onDiv},
    {"last", &handlers::onLast},
    {"eurooption", &handlers::onOptionStyle},
    {"ameroption", &handlers::onOptionStyle},
    {"clear", &handlers::onClear},
    {"pRazidi", &handlers::onPRazidi},
    {"time", &handlers::onTime},
    {"casename", &handlers::onCasename},
    {"preopening", &handlers::onMarketType},
    {"callmarket", &handlers::onMarketType},
    {"posttrade", &handlers::onMarketType},
    {"doubleauction", &handlers::onMarketType},
    {"quotedriven", &handlers::onMarketType},
    {"periodtrial", &handlers::onPeriodtrial},
    {"riskfree", &handlers::onRiskfree},
    {"int rate", &handlers::onIntRate},
    {"resume", &handlers::onResume},
    {"start", &handlers::onStart},
    {"stop", &handlers::onStop},
    {"grade", &handlers::onGrade},
    {"rank", &handlers::onRank},
    {"error", &handlers::onError},
    {"testSend", &handlers::onTestSend},
    {"messaging", &handlers::onMessaging},
    {"frc_enable", &handlers::onForecast},
    {"frc_disable", &handlers::onForecast},
    {"frc_question", &handlers::onForecast},
    {"frc_stats", &handlers::onForecast},
    {"frc_hide", &handlers::onForecast},
    {"frc_clear", &handlers::onForecast},
    {"smstoyou", &handlers::onSmstoyou},
    {"smsaccepted", &handlers::onSmsaccepted},
    {"messagingmsg", &handlers::onMessagingmsg},
    {"endmessaging", &handlers::onEndmessaging},
    {"smsrejected", &handlers::onSmsrejected},
    {"smslist", &handlers::onSmslist},
    {"pvttradelist", &handlers::onPvttradelist},
    {"testGet", &handlers::onTestGet},
    {"transfer", &handlers::onTransfer},
    {"manualentry", &handlers::onManualentry},
    {"handsignals", &handlers::onHandsignals},
    {"cashout", &handlers::onCashout},
    {"margin", &handlers::onMargin},
    {"margincall", &handlers::onMargincall},
    {"initexptsummary", &handlers::onInitexptsummary},
    {"exptheader", &handlers::onExptCell},
    {"exptsummary", &handlers::onExptCell},
    {"display1", &handlers::onDisplay1},
    {"display2", &handlers::onDisplay2},
    {"label1", &handlers::onLabel1},
    {"label2", &handlers::onLabel2},
    {"nperiod", &handlers::onNperiod},
    {"support_cash_new", &handlers::onSupportCash},
    {"support_security_new", &handlers::onSupportSecurity},
    {"support_show_new", &handlers::onSupportShow},
    {"support_cash_3", &handlers::onSupportCash},
    {"support_security_3", &handlers::onSupportSecurity},
    {"support_show_3", &handlers::onSupportShow},
}};

// Only space, tab, CR and LF count as blank. An empty payload is blank too, so it is dropped
// before any splitting.
bool isBlank(std::string_view text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

}  // namespace

namespace handlers {
// A handler that accepts a message and does nothing with it.
void recognised(DispatchContext&, const Message&) { }
}  // namespace handlers

// Every handler is given the same context_. Its demon stays null until setDemon is called.
Dispatcher::Dispatcher(ClientState& state, MarketConnection& connection, Prompter& prompter, ErrorReporter& reporter,
                       const classLocale& locale, QObject* parent)
    : QObject(parent)
    , state_(state)
    , reporter_(reporter)
    , context_{state, connection, prompter, locale, *this, nullptr}
{
    // The keys are views of the table's string literals, which live for the whole program. Should
    // a header repeat, emplace keeps the first entry, which is the same choice as testing the
    // table in order.
    handlers_.reserve(dispatchTable.size() * 2);
    for (const auto& [header, handler] : dispatchTable)
        handlers_.emplace(header, handler);
}

// Lists the headers in table order, including each alias that shares a handler with another
// header, such as prebid and callbid.
std::vector<std::string_view> Dispatcher::headers()
{
    std::vector<std::string_view> out;
    out.reserve(dispatchTable.size());
    for (const auto& entry : dispatchTable)
        out.push_back(entry.first);
    return out;
}

QString Dispatcher::lastMsgNumber() const
{
    // The number is kept as received bytes and converted from Windows-1252 only when asked for.
    return fromCp1252(lastMsgNumber_);
}

void Dispatcher::noteDropped(const QString& notice)
{
    // Drop notices go straight to the error line without passing through any handler.
    showErrorLine(state_, notice);
}

// The steps run in a fixed order: blank check, split, repeat check, header lookup, then the
// handler. A repeat or an unknown header therefore costs only the split.
void Dispatcher::ProcessMessage(std::string_view payload)
{
    if (isBlank(payload))
        return;
    // The pump never nests messages; should a handler that lets the event
    // loop run be handed one all the same, it gets buffers of its own.
    Buffers nested;
    Buffers& b = handling_ ? nested : buffers_;
    wire::splitDecodedFields(payload, context_.locale.wireSeparator(), b.scratch, b.fields);
    // Fields compare and select by their bytes: the conversion to text
    // changes no byte's identity.
    const std::string_view number = b.fields.size() > 1 ? b.fields[1] : std::string_view();
    // Only the previous number is remembered, so a number that reappears after a different one
    // passes again. The number is recorded before the header lookup, so even an unknown header
    // becomes the last message.
    if (number == lastMsgNumber_)
        return;
    lastMsgNumber_.assign(number);
    const auto it = handlers_.find(b.fields.front());
    if (it == handlers_.end())
        return;
    // One empty text slot per field lets Message convert each field at most once, on its first
    // read as text.
    b.text.assign(b.fields.size(), std::nullopt);
    // std::exchange sets handling_ and returns its old value. Only the outermost call clears the
    // flag afterwards, so a nested call leaves the outer call's flag in place.
    const bool outer = !std::exchange(handling_, true);
    // A failure of either caught type is reported and ends only this message. handling_ is still
    // reset below, so the next message is handled normally.
    try {
        it->second(context_, Message(b.fields, b.text));
    } catch (const AppError& error) {
        reporter_.reportError(error);
    } catch (const std::exception& error) {
        reporter_.reportError(error);
    }
    if (outer)
        handling_ = false;
}

}  // namespace orb
