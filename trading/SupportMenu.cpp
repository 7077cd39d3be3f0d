// SPDX-License-Identifier: MIT
#include "trading/SupportMenu.h"

#include "calc/CalculatorWindows.h"

#include <QMenu>
#include <QMenuBar>

namespace orb {

// The calculators object is captured by reference, so it must outlive the menu. Each action
// carries an object name so tests can find it by that name.
QMenu* installSupportMenu(QMenuBar& bar, CalculatorWindows& calculators)
{
    auto* menu = bar.addMenu(QStringLiteral("&Support"));
    menu->setObjectName(QStringLiteral("mnuSupport"));
    using Kind = CalculatorWindows::Kind;
    const struct {
        const char* name;
        const char* caption;
        Kind kind;
    } entries[] = {
        {"mnuSimpleCalc", "&Calculator", Kind::Keypad},
        {"mnuSupportCalculator", "ORB &Calculator", Kind::Financial},
        {"mnuSupportTreasuryCalc", "&Treasury Calculator", Kind::Treasury},
        {"mnuSupportOptionCalc", "&Option Calculator", Kind::Option},
        {"mnuSupportFuturesCalc", "&Futures Calculator", Kind::Futures},
    };
    for (const auto& e : entries) {
        QAction* action = menu->addAction(QString::fromLatin1(e.caption));
        action->setObjectName(QLatin1String(e.name));
        // The kind is copied into the lambda because the entries array no longer exists once this
        // function returns.
        const Kind kind = e.kind;
        QObject::connect(action, &QAction::triggered, menu, [&calculators, kind] { calculators.show(kind); });
    }
    return menu;
}

}  // namespace orb
