// SPDX-License-Identifier: MIT
#pragma once

#include "net/wire/FrameCutter.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

#include <string>
#include <vector>

namespace orb::test {

// A raw protocol client: sends frames, collects payloads.
class WireClient {
public:
    // receiveBuffer, when given, is what the kernel may hold for this client
    // unread: a small one makes a client that stops reading slow at once.
    explicit WireClient(quint16 port, int receiveBuffer = 0)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (receiveBuffer > 0)
            socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBuffer);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            if (!paused_)
                readArrivals();
        });
    }
    bool login(const QByteArray& name, const QByteArray& password)
    {
        if (!socket.waitForConnected(5000))
            return false;
        // Each frame leaves at once, as the client program's do: a test that
        // has seen the answer to a later frame on another connection knows
        // this one's earlier frames have arrived.
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return send("name#1#" + name + "#" + password + "#v8.5##");
    }
    // Logs in and waits for the seat's id: true when the market seated him.
    bool seat(const QByteArray& name, const QByteArray& password) { return login(name, password) && waitFor("id#"); }
    // One frame: payload as a client writes it, numbers encoded.
    bool send(const QByteArray& payload)
    {
        socket.write("!" + payload + "|");
        return socket.flush() || socket.bytesToWrite() == 0;
    }
    // Waits for a payload starting with prefix; true when it came.
    bool waitFor(const std::string& prefix, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return find(prefix) != nullptr; }, timeoutMs);
    }
    // The first payload that, without its message number, starts with
    // prefix ("id#^1" matches "id#7#^1"); null when none came.
    const std::string* find(const std::string& prefix) const
    {
        for (const std::string& p : received) {
            if (p.starts_with(prefix))
                return &p;
        }
        return nullptr;
    }

    // Index of the first payload from `from` on that starts with prefix;
    // received.size() when none did.
    std::size_t indexOf(const std::string& prefix, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < received.size(); ++i) {
            if (received[i].starts_with(prefix))
                return i;
        }
        return received.size();
    }
    // Waits for a payload starting with prefix after one starting with
    // marker; true when both came.
    bool waitForAfter(const std::string& marker, const std::string& prefix, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return indexOf(prefix, indexOf(marker)) < received.size(); }, timeoutMs);
    }
    // The last payload starting with prefix; null when none came.
    const std::string* last(const std::string& prefix) const
    {
        for (auto p = received.rbegin(); p != received.rend(); ++p) {
            if (p->starts_with(prefix))
                return &*p;
        }
        return nullptr;
    }
    // Reads nothing more: once Qt's small buffer is full the kernel's fill
    // up and the server can no longer write to this client.
    void pauseReading()
    {
        paused_ = true;
        socket.setReadBufferSize(1024);
    }
    void resumeReading()
    {
        paused_ = false;
        socket.setReadBufferSize(0);
        readArrivals();
    }
    bool waitForClose(int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }
    // How many payloads start with prefix.
    std::size_t count(const std::string& prefix) const
    {
        std::size_t n = 0;
        for (const std::string& p : received)
            n += p.starts_with(prefix);
        return n;
    }

    QTcpSocket socket;
    orb::wire::FrameCutter cutter;
    std::vector<std::string> received;  // payloads without their message numbers

private:
    void readArrivals()
    {
        const QByteArray bytes = socket.readAll();
        cutter.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    [this](std::string_view payload) { received.push_back(withoutNumber(payload)); });
    }
    static std::string withoutNumber(std::string_view payload)
    {
        const auto first = payload.find('#');
        const auto second = payload.find('#', first + 1);
        std::string text(payload.substr(0, first));
        if (second != std::string_view::npos)
            text += payload.substr(second);
        return text;
    }

    bool paused_ = false;
};

}  // namespace orb::test
