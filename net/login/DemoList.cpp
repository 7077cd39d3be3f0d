// SPDX-License-Identifier: MIT
#include "net/login/DemoList.h"

#include <cmath>

namespace orb {
namespace {

// Reads the downloaded demo list and turns a chosen line into a host, a port and an optional
// made-up login. parseDemoList builds combo entries that stay aligned with the lines, demoChoice
// splits one line on '#', and traderNumber with demoPassword form the login from a random number.
const QString marker = QStringLiteral("orbdemoinit");
const QString demoWord = QStringLiteral("orb");

int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

}  // namespace

std::optional<DemoList> parseDemoList(const QString& text, const QString& demoServer, quint16 demoPort)
{
    // Fewer than two characters carry nothing usable, so the caller keeps its current list.
    if (text.size() < 2)
        return std::nullopt;
    // Lines end in CR LF; a server that sends bare line feeds is read alike.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Trailing empty lines are removed, but one line always stays, so lines.front() below is
    // always valid.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();

    DemoList list;
    list.entries << QStringLiteral("To log into a demo, select the demo and click 'Connect to Demo'");
    if (lines.front().compare(marker, Qt::CaseInsensitive) != 0) {
        // The first line is empty to pair with the instruction entry, keeping line k aligned with
        // entry k.
        list.lines = {QString(),
                      QStringLiteral("Standard Demo#") % demoServer % QLatin1Char('#') % QString::number(demoPort)
                          % QStringLiteral("#auto#Razidi#90#110")};
        list.entries << QStringLiteral("Standard Demo");
        return list;
    }
    list.lines = lines;
    for (qsizetype i = 1; i < lines.size(); ++i)
        list.entries << lines[i].section(QLatin1Char('#'), 0, 0);
    return list;
}

std::optional<DemoChoice> demoChoice(const QString& line, double random)
{
    const QStringList fields = line.split(QLatin1Char('#'));
    if (fields.size() < 3)
        return std::nullopt;
    DemoChoice choice{fields[1], fields[2], std::nullopt};
    if (fields.size() >= 7 && fields[3].compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        // Missing or non-numeric bounds fall back to 1 and 10.
        const int n = traderNumber(random, numberOr(fields[5], 1), numberOr(fields[6], 10));
        choice.login = DemoLogin{fields[4] + QString::number(n), demoPassword(fields[4], n)};
    }
    return choice;
}

int traderNumber(double random, int lo, int hi)
{
    // In double: hostile bounds must not overflow.
    double n = std::floor((double(hi) - lo) * random + 1) + lo - 1;
    if (n < lo)
        n = lo;
    if (n > hi)
        n = hi;
    return static_cast<int>(n);
}

QString demoPassword(const QString& prefix, int n)
{
    return prefix % demoWord % QString::number(n);
}

}  // namespace orb
