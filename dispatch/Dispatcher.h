// SPDX-License-Identifier: MIT
#pragma once

#include "dispatch/Message.h"
#include "net/MarketConnection.h"

#include <QObject>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orb {

struct ClientState;
class DemonHooks;
class ErrorReporter;
class Prompter;
class classLocale;

// What a handler may touch: the state, the connection (to send or reset the
// send limit), the prompt for message boxes, and the dispatcher's signals for
// effects on windows that the state cannot carry; the program trader, when
// the client has one, hears the clock, trades and best quotes.
class Dispatcher;
struct DispatchContext {
    ClientState& state;
    MarketConnection& connection;
    Prompter& prompter;
    const classLocale& locale;
    Dispatcher& dispatcher;
    DemonHooks* demon;
};

using Handler = void (*)(DispatchContext&, const Message&);

// The single entry point for everything the market sends: splits a payload,
// converts numbers to the user's locale, drops a repeat of the previous
// message number and runs the one handler its header selects. A handler
// failure is reported and the next message is handled normally.
class Dispatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dispatcher)

public:
    Dispatcher(ClientState& state, MarketConnection& connection, Prompter& prompter, ErrorReporter& reporter,
               const classLocale& locale, QObject* parent = nullptr);

    // The program trader the handlers call; null for none. It must outlive
    // the dispatcher or be set back to null first.
    void setDemon(DemonHooks* demon) { context_.demon = demon; }

    void ProcessMessage(std::string_view payload);
    // What the connection dropped, on the error line.
    void noteDropped(const QString& notice);

    QString lastMsgNumber() const;

    // Every incoming header in dispatch order; for tests and documentation.
    static std::vector<std::string_view> headers();

Q_SIGNALS:
    // "badpassword"/"logout": back to the login window (restore = also bring it
    // back to its normal size).
    void loginRefused(bool restore);
    // "exit": end the program without a message.
    void exitRequested();
    // "display1": the charts and book grids are shown (true) or hidden.
    void showGraphsChanged(bool showGraphs);

private:
    ClientState& state_;
    ErrorReporter& reporter_;
    DispatchContext context_;
    // What one message is split into; reused from message to message.
    struct Buffers {
        std::string scratch;
        std::vector<std::string_view> fields;
        std::vector<std::optional<QString>> text;
    };

    std::string lastMsgNumber_;  // its bytes
    std::unordered_map<std::string_view, Handler> handlers_;
    Buffers buffers_;
    bool handling_ = false;
};

}  // namespace orb
