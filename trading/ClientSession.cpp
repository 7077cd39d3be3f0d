// SPDX-License-Identifier: MIT
#include "trading/ClientSession.h"

namespace orb {

ClientSession::ClientSession(Prompter& prompter, RequiredFileDownloader& downloader,
                             const QLocale& locale)
    : prompter_(prompter)
    , locale_(locale)
    , reporter_(prompter, downloader)
    , connection_(prompter, locale_)
    , dispatcher_(state_, connection_, prompter, reporter_, locale_)
    , tradingWindow_(std::make_unique<frmRazidi>(state_, connection_, dispatcher_, prompter))
{
}

}  // namespace orb
