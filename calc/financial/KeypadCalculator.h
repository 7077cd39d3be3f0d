// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// A two-operand pocket calculator: one pending operation and the number on
// the readout. Typed numbers show a trailing point ("7."), results do not.
class KeypadCalculator {
public:
    // In the order of the keypad's operator keys.
    enum class Key { Divide, Add, Multiply, Subtract, Equals };
    enum class Outcome { Done, DivideByZero, Overflow };

    const QString& readout() const { return readout_; }

    void digit(int d);
    void decimalPoint();
    // A refused operation (division by zero, overflow) changes nothing.
    Outcome operatorKey(Key key);
    // Divides the readout by 100; the pending operation becomes "multiply by it".
    void percent();
    void clearEntry();
    void clear();
    // A number from outside (the clipboard) taken as the entry.
    void enter(double value);

private:
    enum class Pending { None, Divide, Add, Multiply, Subtract, Percent, Equals };
    // What the last key was: digits, an operator, clear entry, a sign typed
    // before a number, or clear.
    enum class Input { NUMS, OPS, CE, NEG, NONE };

    void startEntry(const QString& start);
    void showEntry();
    void showResult(double value);
    bool hasOperation() const;

    QString readout_ = QStringLiteral("0.");
    QString entry_ = QStringLiteral("0");
    bool pointTyped_ = false;
    double shown_ = 0;
    double first_ = 0;
    Pending pending_ = Pending::None;
    Input input_ = Input::NONE;
    bool operandEntered_ = false;
};

}  // namespace orb
