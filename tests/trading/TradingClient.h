// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/CoreClient.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/state/ClientState.h"
#include "trading/ui/ClientSession.h"

#include <QStringList>
#include <QWidget>

namespace orb::test {

// A client session with an offscreen trading window, fed frames as the
// socket would deliver them.
class Client {
public:
    Client()
        : Client(QLocale::c())
    {
    }
    // A user whose locale writes numbers its own way (a comma as decimal mark).
    explicit Client(const QLocale& locale)
        : session{prompter, [](int) {}, locale}
    {
    }

    ScriptedPrompter prompter;
    ClientSession session;

    ClientState& state() { return session.state(); }

    // Each "header#item2#..." travels as one frame with a fresh message
    // number; all of them arrive together, so they share one redraw.
    void feed(const QStringList& messages)
    {
        const QByteArray bytes = numberedFrames(messages, number_);
        session.connection().wsRazidi_DataArrival({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    }

    // The trading window's control of that objectName.
    template<typename W = QWidget>
    W* control(const QString& name)
    {
        return session.tradingWindow().findChild<W*>(name);
    }
    QString shown(const QString& name, const char* property)
    {
        QWidget* w = control(name);
        return w ? w->property(property).toString() : QStringLiteral("<no control %1>").arg(name);
    }

    bool reported() const
    {
        return !prompter.asked().empty() && prompter.last().text.startsWith(QStringLiteral("An error has occurred"));
    }

private:
    int number_ = 0;
};

}  // namespace orb::test
