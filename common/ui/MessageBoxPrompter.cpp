// SPDX-License-Identifier: MIT
#include "common/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace orb {
namespace {

// Maps a prompt icon to a message-box icon. Exclamation becomes the warning icon. None, and any
// value outside the listed cases, gives no icon.
QMessageBox::Icon toIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Information: return QMessageBox::Information;
    // None breaks out of the switch instead of returning, so it shares the NoIcon fallback below
    // with values outside the enum.
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Maps a button set to standard buttons. Ok, and any value not listed, falls back to a single Ok
// button.
QMessageBox::StandardButtons toButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Turns the button code returned by exec() back into an answer. Any code not listed, Ok included,
// reads as Ok.
PromptAnswer toAnswer(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Retry: return PromptAnswer::Retry;
    default: return PromptAnswer::Ok;
    }
}

}  // namespace

PromptAnswer MessageBoxPrompter::ask(const PromptRequest& request)
{
    // A question must not show the hourglass.
    const bool wasBusy = busy_;
    // The wait cursor is lifted only while the box is open and pushed back once it closes, so the
    // override-cursor stack stays matched to busy_.
    if (wasBusy)
        QApplication::restoreOverrideCursor();
    QMessageBox box(toIcon(request.icon), request.title, request.text, toButtons(request.buttons), parent_);
    const int result = box.exec();
    if (wasBusy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return toAnswer(result);
}

std::optional<QString> MessageBoxPrompter::input(const QString& text, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, title, text, QLineEdit::Normal, defaultText, &ok);
    // A cancelled dialog gives no value, which a caller can tell apart from an accepted empty
    // text.
    if (!ok)
        return std::nullopt;
    return answer;
}

void MessageBoxPrompter::setBusy(bool busy)
{
    // Override cursors stack, so skipping a repeated state keeps exactly one setOverrideCursor for
    // each restoreOverrideCursor.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace orb
