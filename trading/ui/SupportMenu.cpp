// SPDX-License-Identifier: MIT
#include "trading/ui/SupportMenu.h"

#include "calc/ui/CalculatorWindows.h"

#include <QMenu>
#include <QMenuBar>

namespace orb {
namespace {

void addEntry(QMenu& menu, const char* name, const char* caption, std::function<void()> action)
{
    // The entry gets an object name so that it can be found by name later.
    QAction* entry = menu.addAction(QString::fromLatin1(caption));
    entry->setObjectName(QLatin1String(name));
    // The menu is the connection's context, so the action is no longer called once the menu is
    // destroyed.
    QObject::connect(entry, &QAction::triggered, &menu, std::move(action));
}

}  // namespace

QMenu* installSupportMenu(QMenuBar& bar, CalculatorWindows& calculators, SupportActions actions)
{
    // The menu is appended at the end of the bar. Its entries come in this order: Show Support,
    // the five calculators, Market Value, Trading Summary.
    auto* menu = bar.addMenu(QStringLiteral("&Support"));
    menu->setObjectName(QStringLiteral("mnuSupport"));
    addEntry(*menu, "mnuSupportShow", "&Show Support", std::move(actions.showSupport));
    using Kind = CalculatorWindows::Kind;
    const struct {
        const char* name;
        const char* caption;
        Kind kind;
    } calculatorEntries[] = {
        {"mnuSimpleCalc", "&Calculator", Kind::Keypad},
        {"mnuSupportCalculator", "ORB &Calculator", Kind::Financial},
        {"mnuSupportTreasuryCalc", "&Treasury Calculator", Kind::Treasury},
        {"mnuSupportOptionCalc", "&Option Calculator", Kind::Option},
        {"mnuSupportFuturesCalc", "&Futures Calculator", Kind::Futures},
    };
    for (const auto& e : calculatorEntries) {
        const Kind kind = e.kind;
        // kind is copied into each slot while calculators is held by reference, so the calculators
        // must outlive the menu.
        addEntry(*menu, e.name, e.caption, [&calculators, kind] { calculators.show(kind); });
    }
    addEntry(*menu, "mnuSupportMarketValue", "&Market Value", std::move(actions.marketValue));
    addEntry(*menu, "mnuSupportTradingSummary", "Trading Su&mmary", std::move(actions.tradingSummary));
    return menu;
}

}  // namespace orb
