// SPDX-License-Identifier: MIT
// Showing the state: each redraw copies only what the dispatcher marked as
// changed, and each control is written only when its value differs, so a
// burst of messages costs no relayout.
#include "trading/state/ClientState.h"
#include "trading/ui/RowArrays.h"
#include "trading/ui/frmRazidi.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orb {
namespace {

// Converts the state's colour type to a QColor with its r, g and b values.
QColor toQColor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

// Skips the write when the text already matches, avoiding a needless relayout.
void setTextIfChanged(QAbstractButton* button, const QString& text)
{
    if (button->text() != text)
        button->setText(text);
}

// Writes the tool-tip only when it differs from the current one.
void setToolTipIfChanged(QWidget* widget, const QString& toolTip)
{
    if (widget->toolTip() != toolTip)
        widget->setToolTip(toolTip);
}

}  // namespace

// The order matters here. Missing rows are built and synced first, so later marks refer to
// existing controls. The dirty marks are cleared only at the end, so the next redraw sees only new
// changes.
void frmRazidi::syncFromState()
{
    Q_EMIT stateAboutToShow();
    const auto& session = state_.session;
    setWindowTitle(session.windowCaption);
    // An empty caption keeps the design text "Trading Name".
    if (!session.lblTradNameCaption.isEmpty())
        lblTradName->setText(session.lblTradNameCaption);
    buildMissingRows();
    if (state_.dirty.window) {
        syncWindow();
        syncOrderPanel();
    }
    syncBooks();
    if (state_.dirty.anyRow) {
        const int rows = static_cast<int>(rows_.size());
        for (int i = 0; i < rows; ++i)
            if (state_.dirty.rowMarked(i))
                syncRow(i);
    }
    syncHistory();
    state_.dirty.clear();
}

// A colour the state leaves unset falls back to the window's own palette. Auto-fill is on only
// when a background is given, so a label without one stays transparent.
void frmRazidi::showLabel(QLabel* label, const LabelText& text)
{
    if (label->text() != text.caption)
        label->setText(text.caption);
    setToolTipIfChanged(label, text.toolTip);
    const QPalette& base = palette();
    const QColor background = text.background ? toQColor(*text.background) : base.color(QPalette::Window);
    const QColor foreground = text.foreground ? toQColor(*text.foreground) : base.color(QPalette::WindowText);
    const QPalette& current = label->palette();
    if (current.color(QPalette::Window) != background || current.color(QPalette::WindowText) != foreground) {
        QPalette p = current;
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::WindowText, foreground);
        label->setPalette(p);
    }
    if (label->autoFillBackground() != text.background.has_value())
        label->setAutoFillBackground(text.background.has_value());
}

void frmRazidi::syncRow(int i)
{
    // Row 0 shows the header. Any other row shows nothing when the state has no security at i, or
    // when its controls are not built yet.
    const SecurityRow* row =
        i == 0 ? &state_.securities.header() : (state_.securities.at(i) ? &state_.securities.at(i)->row : nullptr);
    if (!row || static_cast<std::size_t>(i) >= rows_.size())
        return;
    const RowControls& controls = rows_[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < rowarrays::labels.size(); ++k)
        showLabel(controls.labels[k], row->*rowarrays::labels[k].member);
    for (std::size_t k = 0; k < rowarrays::images.size(); ++k) {
        // Images take only their tool-tip and enabled flag from the state. Their pixmaps are fixed
        // when the row is built.
        const ImageState& image = row->*rowarrays::images[k].member;
        QLabel* control = controls.images[k];
        setToolTipIfChanged(control, image.toolTip);
        control->setEnabled(image.enabled);
    }
}

void frmRazidi::syncWindow()
{
    const WindowState& w = state_.window;
    const std::array<std::pair<QLabel*, const LabelText*>, 13> labels = {{
        {lblTrial, &w.lblTrial},
        {lblTime, &w.lblTime},
        {lblCash, &w.lblCash},
        {lblRiskFree, &w.lblRiskFree},
        {lblGrade, &w.lblGrade},
        {lblRank, &w.lblRank},
        {lblMktValue, &w.lblMktValue},
        {lblCaseName, &w.lblCaseName},
        {lblSecNameRight, &w.lblSecNameRight},
        {lblError, &w.lblError},
        {lblMktVWAP, &w.lblMktVWAP},
        {lblBuyVWAP, &w.lblBuyVWAP},
        {lblSellVWAP, &w.lblSellVWAP},
    }};
    for (const auto& [label, text] : labels)
        showLabel(label, *text);
    // Comparing against the cached text avoids rebuilding the box's document when nothing changed.
    if (shownInfo_ != w.lblInfo.caption) {
        shownInfo_ = w.lblInfo.caption;
        lblInfo->setPlainText(shownInfo_);
    }
    setToolTipIfChanged(lblInfo, w.lblInfo.toolTip);
    setTextIfChanged(cmdBuy, w.cmdBuyCaption);
    setTextIfChanged(cmdSell, w.cmdSellCaption);
    // Disabling Frame1 disables every order control inside it.
    Frame1->setEnabled(w.frame1Enabled);
}

}  // namespace orb
