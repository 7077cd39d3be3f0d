// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/MarketServerProcess.h"
#include "trading/ui/ClientSession.h"

namespace orb::test {

// Fills in the login window for the test server as a trader would, and
// presses Connect.
inline void logIn(ClientSession& session, const MarketServerProcess& server, const QString& name,
                  const QString& password = {})
{
    LoginForm form = session.login().form();
    form.host = server.host();
    form.port = QString::number(server.port());
    form.tradingName = name;
    form.password = password;
    session.loginWindow().fillIn(form);
    session.loginWindow().pressConnect();
}

}  // namespace orb::test
