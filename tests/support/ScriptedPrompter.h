// SPDX-License-Identifier: MIT
#pragma once

#include "common/Prompt.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace orb::test {

// Answers prompts from a script and records what was asked; an unscripted
// question gets the first button's "positive" answer (Ok or Yes) and is
// recorded like any other, so a test never waits on a window.
class ScriptedPrompter final : public Prompter {
public:
    PromptAnswer ask(const PromptRequest& request) override;
    std::optional<QString> input(const QString& text, const QString& title, const QString& defaultText) override;
    void setBusy(bool busy) override { busy_ = busy; }

    void answer(PromptAnswer a) { answers_.push_back(a); }
    // Runs before each question is answered, e.g. to restart a server the
    // question is about.
    void onAsk(std::function<void(const PromptRequest&)> hook) { onAsk_ = std::move(hook); }
    void answerInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

    const std::vector<PromptRequest>& asked() const { return asked_; }
    QStringList texts() const;
    const PromptRequest& last() const { return asked_.back(); }
    void clear()
    {
        asked_.clear();
        answers_.clear();
        inputs_.clear();
    }
    bool busy() const { return busy_; }

private:
    std::vector<PromptRequest> asked_;
    std::deque<PromptAnswer> answers_;
    std::deque<std::optional<QString>> inputs_;
    bool busy_ = false;
    std::function<void(const PromptRequest&)> onAsk_;
};

}  // namespace orb::test
