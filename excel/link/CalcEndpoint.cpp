// SPDX-License-Identifier: MIT
#include "excel/link/CalcEndpoint.h"

#include <QProcess>

namespace orb::sheet {

QString CalcEndpoint::acceptArgument() const
{
    // The host and port are placed into a socket connection description, where commas and
    // semicolons separate fields; that is why parseCalcEndpoint refuses a host holding them.
    return QStringLiteral("--accept=socket,host=%1,port=%2;urp;StarOffice.ComponentContext").arg(host).arg(port);
}

std::optional<CalcEndpoint> parseCalcEndpoint(const QString& text)
{
    // The last colon splits host from port. "localhost:2002" gives host "localhost" and port 2002,
    // and ":2002" keeps the default loopback host.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return std::nullopt;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    CalcEndpoint endpoint;
    const QString host = text.left(colon).trimmed();
    if (host.contains(u',') || host.contains(u';') || host.contains(u' '))
        return std::nullopt;  // would change the connection description
    if (!host.isEmpty())
        endpoint.host = host;
    endpoint.port = static_cast<quint16>(port);
    return endpoint;
}

bool startCalcListening(const CalcEndpoint& endpoint)
{
    // startDetached leaves Calc running on its own. Its result only tells whether the process
    // could be launched, not whether Calc is listening yet.
    return QProcess::startDetached(QStringLiteral("soffice"), {QStringLiteral("--calc"), endpoint.acceptArgument()});
}

}  // namespace orb::sheet
