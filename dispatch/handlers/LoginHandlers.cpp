// SPDX-License-Identifier: MIT
#include "common/Prompt.h"
#include "dispatch/handlers/Handlers.h"
#include "trading/state/ClientState.h"

#include <algorithm>

namespace orb::handlers {

namespace {
const QString version = QStringLiteral("v8.5");

// What a box shows of a server's text: a box is read, not scrolled, and a
// text of megabytes would block the window for seconds while it is laid out.
constexpr qsizetype boxCharacters = 2000;
// Example for boxText: lines count from 1 and each newline adds one, so the 30th newline takes the
// count to 31. The cut then falls on that newline, keeping exactly 30 lines.
constexpr qsizetype boxLines = 30;

QString boxText(const QString& text)
{
    // Example: a 5000-character text with no newline ends at 2000, and the note reports 3000 more
    // characters.
    qsizetype end = std::min(text.size(), boxCharacters);
    for (qsizetype at = 0, lines = 1; at < end; ++at) {
        // Moving end back to this newline also stops the loop, because at then passes end.
        if (text[at] == QLatin1Char('\n') && ++lines > boxLines)
            end = at;
    }
    // A text within both limits comes back unchanged, with no note.
    if (end == text.size())
        return text;
    return text.left(end) + QStringLiteral("\n\n[The message was cut: ") + QString::number(text.size() - end)
        + QStringLiteral(" more characters are not shown.]");
}

}  // namespace

void onMsgbox(DispatchContext& ctx, const Message& m)
{
    // While a replay runs, message boxes are dropped; onError still shows its text.
    if (ctx.state.flags.replayRunning)
        return;
    ctx.prompter.tell(boxText(m.item(2)));
}

void onError(DispatchContext& ctx, const Message& m)
{
    ctx.prompter.tell(boxText(m.item(2)));
}

void onBadpassword(DispatchContext& ctx, const Message&)
{
    ctx.prompter.tell(QStringLiteral("Invalid password.  Please re-enter the password and connect"),
                      PromptIcon::Critical);
    Q_EMIT ctx.dispatcher.loginRefused(false);
}

void onLogout(DispatchContext& ctx, const Message&)
{
    ctx.prompter.tell(QStringLiteral("Unable to log in.  If trading ID's are restricted, please enter "
                                     "a valid ID and/or password"),
                      PromptIcon::Critical);
    Q_EMIT ctx.dispatcher.loginRefused(true);
}

void onExit(DispatchContext& ctx, const Message&)
{
    ctx.connection.wsRazidi().abort();
    Q_EMIT ctx.dispatcher.exitRequested();
}

void onId(DispatchContext& ctx, const Message& m)
{
    auto& session = ctx.state.session;
    session.razidiNumber = m.item(3);
    // The % operator builds the caption with QStringBuilder, sizing the result once.
    session.windowCaption = QStringLiteral("ORB Razidi Number: ") % m.item(3) % QStringLiteral(", connected on: ")
        % m.item(2) % QStringLiteral(" Version: ") % version % QStringLiteral(" Market IP: ") % session.serverAddress;
    ctx.state.dirty.markWindow();
}

}  // namespace orb::handlers
