// SPDX-License-Identifier: MIT
#include "calc/ui/CalculatorWindows.h"

#include "calc/financial/ui/calcs.h"
#include "calc/futures/ui/orbFutFrm.h"
#include "calc/option/ui/opcalc.h"
#include "calc/treasury/ui/TCalc1.h"

namespace orb {

CalculatorWindows::CalculatorWindows(Prompter& prompter, ErrorReporter& reporter)
    : prompter_(prompter)
    , reporter_(reporter)
{
}

CalculatorWindows::~CalculatorWindows() = default;

std::optional<CalculatorWindows::Kind> CalculatorWindows::kindFromName(const QString& name)
{
    // Case and surrounding blanks are ignored, so " Treasury " gives Kind::Treasury; the keypad
    // has no name here and is reached only by asking for Kind::Keypad.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("option"))
        return Kind::Option;
    if (n == QLatin1String("treasury"))
        return Kind::Treasury;
    if (n == QLatin1String("futures"))
        return Kind::Futures;
    if (n == QLatin1String("financial"))
        return Kind::Financial;
    return std::nullopt;
}

QWidget& CalculatorWindows::window(Kind kind)
{
    // There is one slot for each Kind, indexed by its enum value; a window is built on the first
    // request, and later requests return the same widget.
    auto& slot = windows_[static_cast<int>(kind)];
    if (slot)
        return *slot;
    switch (kind) {
    case Kind::Option: slot = std::make_unique<opcalc>(prompter_, reporter_); break;
    case Kind::Treasury: slot = std::make_unique<TCalc1>(prompter_, reporter_); break;
    // Unlike the other calculators, the futures window is given only the prompter.
    case Kind::Futures: slot = std::make_unique<orbFutFrm>(prompter_); break;
    case Kind::Financial: slot = std::make_unique<calcs>(prompter_, reporter_); break;
    case Kind::Keypad: {
        // The keypad alone is its own window: hiding panels cannot be undone.
        auto keypad = std::make_unique<calcs>(prompter_, reporter_);
        // The keypad is a separate calcs with simple() applied, kept in its own slot, so the full
        // financial calculator is unaffected by it.
        keypad->simple();
        slot = std::move(keypad);
        break;
    }
    }
    return *slot;
}

QWidget& CalculatorWindows::show(Kind kind)
{
    QWidget& w = window(kind);
    // The window is shown, then stacked on top, then given focus, so a window that is already open
    // but hidden behind others comes forward.
    w.show();
    w.raise();
    w.activateWindow();
    return w;
}

}  // namespace orb
