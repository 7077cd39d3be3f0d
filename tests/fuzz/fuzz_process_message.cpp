// SPDX-License-Identifier: MIT
// Any bytes from the market through the client's core without a window: the connection's receive
// path, the queue pump and ProcessMessage with every handler writing the state. Whatever arrives,
// nothing crashes, no sanitizer complains, and the next well-formed message is still handled.
#include "FuzzCheck.h"
#include "tests/support/CoreClient.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Refusals are logged; at thousands of inputs a second the log is all the fuzzer would do.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orb::test::CoreClient client;
    client.connection.wsRazidi_DataArrival({reinterpret_cast<const char*>(data), size});

    // An end mark closes whatever frame the input left open; then an "id" with a number other
    // than the last one handled must reach the state.
    client.connection.wsRazidi_DataArrival("|");
    const std::string number =
        client.dispatcher.lastMsgNumber() == QLatin1String("900000001") ? "900000002" : "900000001";
    client.connection.wsRazidi_DataArrival("!id#" + number + "#now#^4242|");
    orbfuzz::check(client.state.session.razidiNumber == QLatin1String("4242"), "the next message is still handled");
    return 0;
}
