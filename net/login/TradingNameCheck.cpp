// SPDX-License-Identifier: MIT
#include "net/login/TradingNameCheck.h"

#include <array>

namespace orb {
namespace {

// Each rule pairs a set of characters a trading name may not hold with the message shown when it
// holds any one of them.
struct CharacterRule {
    const char* characters;
    const char* text;
};

// The rules are tried in this order, so a name holding both "#" and "!" gets the first rule's
// message.
const std::array<CharacterRule, 3> characterRules = {{
    {"#%", "The trading name cannot contain characters % or #"},
    {"/|!", "The trading name cannot contain characters like ! | /"},
    {"^ @", "The trading name cannot contain characters like @ ^ or blanks"},
}};

// Tries each character of the null-terminated set in turn; an empty set gives false.
bool containsAny(const QString& name, const char* characters)
{
    for (const char* c = characters; *c; ++c)
        if (name.contains(QLatin1Char(*c)))
            return true;
    return false;
}

}  // namespace

Check checkTradingName(const QString& name)
{
    // An empty name is refused with no icon, before any character rule is tried.
    if (name.isEmpty())
        return Refusal{QStringLiteral("Please enter a trading name"), PromptIcon::None};
    for (const auto& rule : characterRules)
        if (containsAny(name, rule.characters))
            return Refusal{QLatin1String(rule.text), PromptIcon::Critical};
    // The whole name is compared, ignoring case: "MARKET" is refused, but "mymarket" passes this
    // step.
    if (name.compare(QLatin1String("orbmarket"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("market"), Qt::CaseInsensitive) == 0)
        return Refusal{QStringLiteral("The trading name cannot contain be market or orbmarket"), PromptIcon::Critical};
    return {};
}

Check checkReservedName(const QString& name)
{
    // Only the exact name, in any case, is reserved: "RAZIDI" is refused, "Razidi1" passes.
    if (name.compare(QLatin1String("razidi"), Qt::CaseInsensitive) != 0)
        return {};
    return Refusal{QStringLiteral("Razidi is a reserved word, you cannot use Razidi as your trading "
                                  "name.  Please enter either your assigned trading name or your "
                                  "email address as your trading name."),
                   PromptIcon::Information};
}

}  // namespace orb
