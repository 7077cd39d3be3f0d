// SPDX-License-Identifier: MIT
// Information about the securities: plain text for the information box, or
// HTML news for each security's information window.
#include "dispatch/handlers/HandlerSupport.h"
#include "dispatch/handlers/Handlers.h"
#include "excel/link/SheetExport.h"

#include "info/NewsArticles.h"
#include "trading/state/ClientState.h"

#include <cmath>
#include <limits>

namespace orb::handlers {
namespace {

// A name whose security has news to read.
constexpr Rgb newsColour{255, 255, 128};
constexpr qint16 defaultInfoTableLimit = 20;
// A period's news about a security is far shorter; a longer text keeps
// its first items, so a peer cannot fill the memory one security at a time.
constexpr qsizetype maxInfoText = qsizetype{256} * 1024;

// The text, cut after its last whole news item within the bound.
QString boundedInfo(const QString& text)
{
    if (text.size() <= maxInfoText)
        return text;
    const QString end = QStringLiteral("<ORBPB>");
    const qsizetype last = text.lastIndexOf(end, maxInfoText - end.size());
    return text.left(last < 0 ? maxInfoText : last + end.size());
}

}  // namespace

void onHtmlinfo(DispatchContext& ctx, const Message& m)
{
    DisplayOptions& display = ctx.state.display;
    display.htmlInfoMode = m.item(2) == QLatin1String("true");
    double limit = 0;
    const bool usable = ctx.locale.toNumber(m.itemOr(3), limit) && limit >= std::numeric_limits<qint16>::min()
        && limit <= std::numeric_limits<qint16>::max();
    display.infoTableLimit = usable ? static_cast<qint16>(std::lround(limit)) : defaultInfoTableLimit;
}

void onInfo(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    const int s = securityNumber(ctx, m);
    const QString text = boundedInfo(m.item(3));
    Security* sec = state.editSecurity(s);
    if (!sec)
        return;
    LabelText& name = sec->row.name;
    name.tag = text;
    name.background = newsColour;
    name.toolTip = QStringLiteral("Information on this security has arrived.  Click on the security name to see it");
    const bool selected = state.window.curSec == s;
    SecurityRecord& record = sec->record;
    if (state.display.htmlInfoMode) {
        record.strHTMLInfo = text;
        record.strHTMLHeadline = readNews(text).headline;
        ++record.newsRevision;
        if (selected) {
            record.newsShowRequested = !state.window.optionSuppressInfo;
            state.editWindow().lblInfo.caption =
                QStringLiteral("News: ") + record.strHTMLHeadline + QStringLiteral("\n\nClick here to read it.");
        }
    } else if (selected) {
        state.editWindow().lblInfo.caption = name.tag;
    }

    auto& f = state.history.histFields;
    f[4] = name.caption.isEmpty() ? QString::number(s) : name.caption;
    f[5] = QStringLiteral("info");
    for (std::size_t k = 6; k < f.size(); ++k)
        f[k].clear();
    writeExcelHistory(state);
}

}  // namespace orb::handlers
