// SPDX-License-Identifier: MIT
#include "calc/financial/KeypadCalculator.h"

#include <cmath>

namespace orb {
namespace {

// An entry stops taking digits at 16 characters, sign and point included.
constexpr qsizetype maxEntryLength = 16;

}  // namespace

bool KeypadCalculator::hasOperation() const
{
    return pending_ != Pending::None && pending_ != Pending::Equals;
}

void KeypadCalculator::startEntry(const QString& start)
{
    entry_ = start;
    pointTyped_ = false;
}

void KeypadCalculator::showEntry()
{
    readout_ = pointTyped_ ? entry_ : entry_ + QLatin1Char('.');
    shown_ = entry_.toDouble();
}

void KeypadCalculator::showResult(double value)
{
    // Turns -0 into 0 so the readout never shows "-0"; results show up to 15 significant digits.
    shown_ = value == 0 ? 0 : value;
    readout_ = QString::number(shown_, 'g', 15);
}

void KeypadCalculator::digit(int d)
{
    // A digit after an operator, a result, clear entry or clear starts a new number from "0".
    if (input_ != Input::NUMS && input_ != Input::NEG)
        startEntry(QStringLiteral("0"));
    if (entry_.size() >= maxEntryLength)
        return;
    // The zero a number starts from is replaced by the first digit.
    if (!pointTyped_ && (entry_ == QLatin1String("0") || entry_ == QLatin1String("-0")))
        entry_.chop(1);
    // Once the leading zero is dropped, "-0" becomes "-" and a 7 makes "-7".
    entry_ += QChar(u'0' + d);
    input_ = Input::NUMS;
    operandEntered_ = true;
    showEntry();
}

void KeypadCalculator::decimalPoint()
{
    if (input_ != Input::NUMS && input_ != Input::NEG)
        startEntry(QStringLiteral("0"));
    if (!pointTyped_) {
        entry_ += QLatin1Char('.');
        pointTyped_ = true;
    }
    input_ = Input::NUMS;
    operandEntered_ = true;
    showEntry();
}

KeypadCalculator::Outcome KeypadCalculator::operatorKey(Key key)
{
    const Pending next = [key] {
        switch (key) {
        case Key::Divide: return Pending::Divide;
        case Key::Add: return Pending::Add;
        case Key::Multiply: return Pending::Multiply;
        case Key::Subtract: return Pending::Subtract;
        case Key::Equals: return Pending::Equals;
        }
        return Pending::Equals;
    }();

    // After a typed sign, a second minus is ignored and another operator replaces the sign.
    // Otherwise a minus starts a negative number when the last key was clear entry, or when no
    // operand has been typed and the pending operation is not =. So "5 × −" gives "-0" instead of
    // replacing ×.
    if (input_ == Input::NEG) {
        if (key == Key::Subtract)
            return Outcome::Done;
        // Another operator takes the place of the sign.
        if (hasOperation())
            showResult(first_);
        else
            showResult(0);
        input_ = Input::OPS;
        operandEntered_ = false;
    } else if (key == Key::Subtract && (input_ == Input::CE || (!operandEntered_ && pending_ != Pending::Equals))) {
        // A number is expected: the minus is its sign.
        startEntry(QStringLiteral("-0"));
        input_ = Input::NEG;
        showEntry();
        return Outcome::Done;
    }

    // At the start, the readout becomes the first operand.
    if (!operandEntered_) {
        // Operator pressed twice (or at the start): it replaces the pending one.
        if (pending_ == Pending::None)
            first_ = shown_;
        pending_ = next;
        input_ = Input::OPS;
        return Outcome::Done;
    }

    // Applies the pending operation to the readout: first_ 8, Divide and readout 2 give 4, which
    // becomes first_ for the next key.
    const double x = shown_;
    double result = x;
    switch (pending_) {
    case Pending::Add: result = first_ + x; break;
    case Pending::Subtract: result = first_ - x; break;
    case Pending::Multiply:
    case Pending::Percent: result = first_ * x; break;
    case Pending::Divide:
        // Returns before any state changes, so the entry stays on the readout.
        if (x == 0)
            return Outcome::DivideByZero;
        result = first_ / x;
        break;
    case Pending::None:
    case Pending::Equals: break;
    }
    if (!std::isfinite(result))
        return Outcome::Overflow;
    first_ = result;
    pending_ = next;
    input_ = Input::OPS;
    operandEntered_ = false;
    showResult(result);
    return Outcome::Done;
}

void KeypadCalculator::percent()
{
    // Percent makes the pending operation multiply: "50 + 10 %" shows 0.1, and = then gives 50 ×
    // 0.1 = 5.
    showResult(shown_ / 100);
    if (hasOperation())
        pending_ = Pending::Percent;
    input_ = Input::OPS;
    operandEntered_ = true;
}

void KeypadCalculator::clearEntry()
{
    startEntry(QStringLiteral("0"));
    showEntry();
    input_ = Input::CE;
    // The cleared entry counts as a 0 typed in.
    operandEntered_ = true;
}

void KeypadCalculator::clear()
{
    clearEntry();
    first_ = 0;
    pending_ = Pending::None;
    input_ = Input::NONE;
    // Resets after clearEntry, so the readout shows "0." with no pending operation and no first
    // operand.
    operandEntered_ = false;
}

void KeypadCalculator::enter(double value)
{
    showResult(value);
    input_ = Input::OPS;
    operandEntered_ = true;
}

}  // namespace orb
