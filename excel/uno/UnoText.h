// SPDX-License-Identifier: MIT
#pragma once

#include "excel/SheetResult.h"

#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <rtl/ustring.hxx>

#include <QString>

namespace orb::sheet::uno {

using rtl::OUString;

inline OUString toOu(const QString& text)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), static_cast<sal_Int32>(text.size()));
}

inline QString toQ(const OUString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getStr()), text.getLength());
}

// Runs call (which returns a SheetResult); an exception from UNO becomes a
// refusal that names what was being used ("The sheet \"History\" of
// \"class.ods\"") and says what happened to it.
template<class Call>
auto guarded(const QString& what, Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const css::container::NoSuchElementException&) {
        return Refusal{what + QStringLiteral(" no longer exists")};
    } catch (const css::lang::DisposedException&) {
        return Refusal{what + QStringLiteral(" is gone: Calc closed it or stopped running")};
    } catch (const css::uno::Exception& error) {
        const QString detail = toQ(error.Message).trimmed();
        return Refusal{what + QStringLiteral(" did not answer") + (detail.isEmpty() ? QString() : u": " + detail)};
    }
}

}  // namespace orb::sheet::uno
