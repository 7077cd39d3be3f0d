// SPDX-License-Identifier: MIT
#include "tests/support/ScriptedPrompter.h"

namespace orb::test {

// Plays back scripted answers while logging every request in order: ask takes the next queued
// answer or, with none left, falls back on Yes, Retry or Ok by button set; input takes the next
// queued text, an empty entry meaning Cancel, or else returns the default; texts lists the asked
// texts.
PromptAnswer ScriptedPrompter::ask(const PromptRequest& request)
{
    asked_.push_back(request);
    if (onAsk_)
        onAsk_(request);
    if (!answers_.empty()) {
        const PromptAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    switch (request.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
    case PromptButtons::RetryCancel: return PromptAnswer::Retry;
    default: return PromptAnswer::Ok;
    }
}

std::optional<QString> ScriptedPrompter::input(const QString& text, const QString& title, const QString& defaultText)
{
    // Input prompts are logged as OkCancel requests, so last() and texts() see them too.
    asked_.push_back({text, title, PromptIcon::None, PromptButtons::OkCancel});
    if (inputs_.empty())
        return defaultText;
    // A scripted Cancel is an empty optional. Read apart: copying the optional
    // draws a false may-be-uninitialized warning from GCC 12.
    const bool cancelled = !inputs_.front();
    QString answer = cancelled ? QString() : *inputs_.front();
    inputs_.pop_front();
    if (cancelled)
        return std::nullopt;
    return answer;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto& r : asked_)
        out << r.text;
    return out;
}

}  // namespace orb::test
