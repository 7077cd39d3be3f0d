// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace orb::sheet {

// Why a spreadsheet call did not happen, in words a trader can read
// ("Calc is not running", "the sheet \"History\" no longer exists").
struct Refusal {
    QString text;
};

// A value or the refusal that took its place. The spreadsheet layer never
// throws across its interface: every call returns one of these.
template<class T>
class SheetResult {
public:
    SheetResult(T value)
        : value_(std::move(value))
    {
    }
    SheetResult(Refusal refusal)
        : refusal_(std::move(refusal.text))
    {
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }

    // Empty when ok().
    const QString& refusal() const { return refusal_; }

private:
    std::optional<T> value_;
    QString refusal_;
};

// The result of a call that gives nothing back but may be refused.
struct Done { };
using SheetStatus = SheetResult<Done>;

inline SheetStatus done()
{
    return Done{};
}

}  // namespace orb::sheet
