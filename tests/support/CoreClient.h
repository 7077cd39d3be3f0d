// SPDX-License-Identifier: MIT
#pragma once

#include "common/ErrorReport.h"
#include "common/numeric/classLocale.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/MessagePump.h"
#include "net/MarketConnection.h"
#include "tests/support/NoDownload.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/state/ClientState.h"

#include <QByteArray>
#include <QStringList>

namespace orb::test {

// Each "header#item2#..." as one frame with the next message number, as the
// socket would deliver them.
QByteArray numberedFrames(const QStringList& messages, int& number);

// The client's core without a window: the state, the connection, the
// dispatcher and the message pump, as the session wires them.
class CoreClient {
public:
    explicit CoreClient(const QLocale& userLocale = QLocale::c(),
                        const MarketConnection::Limits& limits = MarketConnection::Limits{})
        : locale(userLocale)
        , connection(prompter, locale, nullptr, limits)
    {
    }

    ScriptedPrompter prompter;
    NoDownload downloader;
    classLocale locale;
    ClientState state;
    ErrorReporter reporter{prompter, downloader};
    MarketConnection connection;
    Dispatcher dispatcher{state, connection, prompter, reporter, locale};
    MessagePump pump{connection, dispatcher};

    // The messages arrive together, so they share one drained queue.
    void feed(const QStringList& messages);

private:
    int number_ = 0;
};

}  // namespace orb::test
