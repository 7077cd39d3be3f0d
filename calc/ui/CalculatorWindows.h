// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class QWidget;

namespace orb {

class ErrorReporter;
class Prompter;

// The four calculators, each created on first use and kept for the run
// (closing one hides it). They share nothing with the market connection.
class CalculatorWindows final {
    Q_DISABLE_COPY_MOVE(CalculatorWindows)

public:
    enum class Kind { Option, Treasury, Futures, Financial, Keypad };

    CalculatorWindows(Prompter& prompter, ErrorReporter& reporter);
    ~CalculatorWindows();

    // The calculator named on the command line: option, treasury, futures
    // or financial; nullopt for any other name.
    static std::optional<Kind> kindFromName(const QString& name);

    // Shows the calculator and brings it to the front.
    QWidget& show(Kind kind);

private:
    QWidget& window(Kind kind);

    Prompter& prompter_;
    ErrorReporter& reporter_;
    std::unique_ptr<QWidget> windows_[5];
};

}  // namespace orb
