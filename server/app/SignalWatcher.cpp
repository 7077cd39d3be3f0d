// SPDX-License-Identifier: MIT
#include "server/app/SignalWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orb::market {
namespace {

// A signal handler can reach nothing but what is static; this pair is the
// only state it touches.
int signalPipe[2] = {-1, -1};

// Runs in signal context, so its only call is write, which is async-signal-safe. A write that
// fails is dropped, and that signal is lost.
void onSignal(int signalNumber)
{
    // Signal numbers are small positive integers, so one byte carries any of them.
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        qWarning("orbmarket: cannot watch for signals; stop the server with SIGKILL");
        return;
    }
    // The notifier watches the other end of the pair. A byte written by the handler wakes the
    // event loop, where readPending turns it into received.
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::readPending);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts instead of letting them fail with
    // EINTR. sa_mask stays empty, so no other signal is blocked during the handler.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : signalNumbers)
        ::sigaction(signalNumber, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    // Only a constructor that got its socket pair sets notifier_, so after a failed one there is
    // nothing to close.
    if (notifier_) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void SignalWatcher::readPending()
{
    unsigned char byte = 0;
    // One byte is taken per activation, which gives one received per signal caught.
    if (::read(signalPipe[1], &byte, 1) == 1)
        Q_EMIT received(byte);
}

}  // namespace orb::market
