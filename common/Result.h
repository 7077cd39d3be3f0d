// SPDX-License-Identifier: MIT
#pragma once

#include "common/Prompt.h"

#include <QString>

#include <utility>
#include <variant>

namespace orb {

// The client's one shape for a routine that can refuse: a value, or the
// refusal that explains why there is none. Faults of the program itself
// (a missing library, a corrupt message) stay exceptions for the error
// report; a refusal is an expected answer to what the trader typed.
template<class T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : state_(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Refusal refusal)
        : state_(std::in_place_index<1>, std::move(refusal))
    {
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const { return value(); }
    T& operator*() { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // The refusal; an empty one when ok(), so a caller that reports it
    // regardless shows nothing rather than ending the program.
    const Refusal& refusal() const
    {
        static const Refusal none{};
        return ok() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, Refusal> state_;
};

// A check or an action with nothing to hand back: done, or refused.
template<>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Refusal refusal)
        : refusal_(std::move(refusal))
        , ok_(false)
    {
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Refusal& refusal() const { return refusal_; }

private:
    Refusal refusal_;
    bool ok_ = true;
};

using Check = Result<void>;

}  // namespace orb
