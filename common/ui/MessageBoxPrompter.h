// SPDX-License-Identifier: MIT
#pragma once

#include "common/Prompt.h"

#include <QPointer>
#include <QWidget>

namespace orb {

// The program's prompter: real message and input boxes over a parent window.
class MessageBoxPrompter final : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr)
        : parent_(parent)
    {
    }

    void setParent(QWidget* parent) { parent_ = parent; }

    PromptAnswer ask(const PromptRequest& request) override;
    std::optional<QString> input(const QString& text, const QString& title, const QString& defaultText) override;
    void setBusy(bool busy) override;

private:
    QPointer<QWidget> parent_;
    bool busy_ = false;
};

}  // namespace orb
