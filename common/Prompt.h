// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace orb {

enum class PromptIcon { None, Critical, Question, Exclamation, Information };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct PromptRequest {
    QString text;
    QString title = QStringLiteral("Orbmarket");
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

// Why a routine declined: the text the trader is shown, with its icon. The
// routine shows nothing itself; its caller decides how (see Result.h).
struct Refusal {
    QString text;
    PromptIcon icon = PromptIcon::Critical;
};

// Every message box, question and input box of the program goes through this
// one interface, so the core never opens a window and tests script answers.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual PromptAnswer ask(const PromptRequest& request) = 0;

    // An input box; nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& text, const QString& title,
                                         const QString& defaultText = {}) = 0;

    // The hourglass while a long operation runs.
    virtual void setBusy(bool busy) = 0;

    // Conveniences for the common shapes.
    void tell(const QString& text, PromptIcon icon = PromptIcon::None,
              const QString& title = QStringLiteral("Orbmarket"))
    {
        ask({text, title, icon, PromptButtons::Ok});
    }
    void tell(const Refusal& refusal) { tell(refusal.text, refusal.icon); }
    bool confirm(const QString& text, PromptButtons buttons = PromptButtons::YesNo,
                 PromptIcon icon = PromptIcon::Question, const QString& title = QStringLiteral("Orbmarket"))
    {
        const auto a = ask({text, title, icon, buttons});
        return a == PromptAnswer::Yes || a == PromptAnswer::Ok || a == PromptAnswer::Retry;
    }
};

}  // namespace orb
