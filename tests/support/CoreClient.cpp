// SPDX-License-Identifier: MIT
#include "tests/support/CoreClient.h"

namespace orb::test {

// number is incremented before use and kept across calls: with number 4, "quote#a#b" becomes
// "!quote#5#a#b|", and "ping", having no '#', becomes "!ping#6|".
QByteArray numberedFrames(const QStringList& messages, int& number)
{
    QByteArray bytes;
    for (const QString& m : messages) {
        const qsizetype hash = m.indexOf(QLatin1Char('#'));
        const QString header = hash < 0 ? m : m.left(hash);
        const QString items = hash < 0 ? QString() : m.mid(hash);
        bytes += '!' + (header + QLatin1Char('#') + QString::number(++number) + items).toLatin1() + '|';
    }
    return bytes;
}

void CoreClient::feed(const QStringList& messages)
{
    const QByteArray bytes = numberedFrames(messages, number_);
    // All frames arrive in one call, as one socket read would deliver them.
    connection.wsRazidi_DataArrival({bytes.constData(), static_cast<std::size_t>(bytes.size())});
}

}  // namespace orb::test
