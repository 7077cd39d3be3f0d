// SPDX-License-Identifier: MIT
#include "calc/option/ui/opcalc.h"

#include "calc/option/ui/ClipboardLines.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace orb {
namespace {

QString priceText(double value)
{
    return formatNumber(value, u"#######0.00###");
}
QString sigmaText(double value)
{
    return formatNumber(value, u"####0.00######");
}

}  // namespace

QStringList opcalc::greekTexts() const
{
    QStringList texts;
    // The texts are taken as displayed, so blank labels give empty strings. There are always four
    // entries, in the order delta, gamma, vega, theta.
    for (const QLabel* value : greekValues)
        texts << value->text();
    return texts;
}

void opcalc::cpy_Click()
{
    // Eight lines are written: the six boxes, the option price, and the option code. pste_Click
    // reads this same layout back.
    QStringList lines;
    for (int i = 0; i < 6; ++i)
        lines << Text1[i]->text();
    // The eighth line is the option code of a paste: 0 leaves the option buttons alone.
    lines << formatNumber(state_.optionPrice, u"#####0.00###") << QStringLiteral("0");
    putClipboardLines(lines);
}

void opcalc::pste_Click()
{
    // Lines written by other programs may end in a bare line feed.
    const QStringList lines =
        QGuiApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::KeepEmptyParts);
    // Fewer than eight lines are refused, and any extra lines are ignored. For example, text from
    // cpy_Click that ends in a line break splits into nine parts, the last one empty, and is still
    // accepted.
    if (lines.size() < 8) {
        prompter_.tell(QStringLiteral("Cannot paste parameters"), PromptIcon::Critical, QStringLiteral("Paste Error"));
        return;
    }
    for (int i = 0; i < 6; ++i)
        Text1[i]->setText(lines[i]);
    // The option price goes straight into state_ rather than a box. The code sets the option
    // buttons before the method rows are rearranged to match them.
    state_.optionPrice = safeSingle(lines[6]);
    setOptionButtons(safeInteger(lines[7]));
    arrangeMethodRows();
}

void opcalc::cppr_Click()
{
    // A calcPrice of zero is read as "not calculated yet", so a genuine price of exactly zero also
    // gets this message.
    if (state_.calcPrice == 0) {
        prompter_.tell(QStringLiteral("You have not calculated the price!"), PromptIcon::Critical,
                       QStringLiteral("Calculator"));
        return;
    }
    putClipboardLines({priceText(state_.calcPrice)});
}

void opcalc::cpsig_Click()
{
    if (state_.impliedVol == 0) {
        prompter_.tell(QStringLiteral("You have not calculated the implied volatility"), PromptIcon::Critical,
                       QStringLiteral("Calculator"));
        return;
    }
    putClipboardLines({sigmaText(state_.impliedVol)});
}

void opcalc::cgrk_Click()
{
    putClipboardLines(greekTexts());
}

void opcalc::cpyall_Click()
{
    // Unlike the single copies, no zero check is made here. Fields never calculated are copied in
    // their formatted zero form, followed by the greeks as shown.
    putClipboardLines(QStringList{priceText(state_.calcPrice), sigmaText(state_.impliedVol)} + greekTexts());
}

}  // namespace orb
