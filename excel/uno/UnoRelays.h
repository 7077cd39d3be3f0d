// SPDX-License-Identifier: MIT
#pragma once

#include "excel/Spreadsheet.h"

#include <com/sun/star/util/XCloseListener.hpp>
#include <com/sun/star/util/XModifyListener.hpp>
#include <cppuhelper/implbase1.hxx>

#include <mutex>

namespace orb::sheet::uno {

// Calc calls these on a thread of the UNO bridge (or within the client's own
// write); they only pass the event on.

// A change inside a watched range.
class ModifyRelay final : public cppu::WeakImplHelper1<css::util::XModifyListener> {
public:
    ModifyRelay(SheetRange range, ChangeCallback onChange);
    void SAL_CALL modified(const css::lang::EventObject& event) override;
    void SAL_CALL disposing(const css::lang::EventObject& event) override;

private:
    SheetRange range_;
    ChangeCallback onChange_;
};

// A request to close a document: the guard may veto it.
class CloseRelay final : public cppu::WeakImplHelper1<css::util::XCloseListener> {
public:
    explicit CloseRelay(QString workbookName);
    void setGuard(CloseGuard guard);
    void SAL_CALL queryClosing(const css::lang::EventObject& event, sal_Bool getsOwnership) override;
    void SAL_CALL notifyClosing(const css::lang::EventObject& event) override;
    void SAL_CALL disposing(const css::lang::EventObject& event) override;

private:
    std::mutex mutex_;
    QString workbookName_;
    CloseGuard guard_;
};

}  // namespace orb::sheet::uno
