// SPDX-License-Identifier: MIT
#include "excel/uno/UnoRelays.h"

#include <com/sun/star/util/CloseVetoException.hpp>

namespace orb::sheet::uno {

ModifyRelay::ModifyRelay(SheetRange range, ChangeCallback onChange)
    : range_(range)
    , onChange_(std::move(onChange))
{
}

void ModifyRelay::modified(const css::lang::EventObject&)
{
    // Calc does not say which cell of the range changed.
    onChange_(range_);
}

void ModifyRelay::disposing(const css::lang::EventObject&) { }

CloseRelay::CloseRelay(QString workbookName)
    : workbookName_(std::move(workbookName))
{
}

void CloseRelay::setGuard(CloseGuard guard)
{
    std::lock_guard lock(mutex_);
    guard_ = std::move(guard);
}

void CloseRelay::queryClosing(const css::lang::EventObject&, sal_Bool)
{
    CloseGuard guard;
    {
        std::lock_guard lock(mutex_);
        guard = guard_;
    }
    // Asked without the lock: the answer may take a person's time.
    if (guard && !guard(workbookName_))
        throw css::util::CloseVetoException(rtl::OUString("The workbook is linked to the trading client"),
                                            css::uno::Reference<css::uno::XInterface>());
}

void CloseRelay::notifyClosing(const css::lang::EventObject&) { }

void CloseRelay::disposing(const css::lang::EventObject&) { }

}  // namespace orb::sheet::uno
