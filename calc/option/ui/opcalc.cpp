// SPDX-License-Identifier: MIT
#include "calc/option/ui/opcalc.h"

#include "calc/entry/NumericParse.h"
#include "calc/pricinglib/OptionLibrary.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace orb {

namespace {
// Boxes 0 to 5 hold pr[0] to pr[5]; from box 6 on, each box carries whatever method field
// methodRows places there.
constexpr int firstMethodRow = 6;
}

opcalc::opcalc(Prompter& prompter, ErrorReporter& reporter, QStringList libraryDirectories, QWidget* parent)
    : QMainWindow(parent)
    , prompter_(prompter)
    , reporter_(reporter)
    , library_(std::make_unique<OptionLibrary>(std::move(libraryDirectories)))
    , calculator_(*library_)
{
    // The controls must exist before Form_Load writes into them.
    buildControls();
    Form_Load();
}

opcalc::~opcalc() = default;

void opcalc::Form_Load()
{
    dateOrder_ = detectDateOrder();
    xDate->setText(formatDate(QDate::currentDate(), dateOrder_));
    for (int i = 0; i < firstMethodRow; ++i)
        Text1[i]->setText(formatNumber(state_.pr[i], u"#####0.00##"));
    rcall->setChecked(true);
    euro->setChecked(true);
    impoff->setChecked(true);
    // Method codes start at 1, hence the -1; the underlying code starts at 0 and indexes u_und
    // directly.
    methodButtons[state_.calcMethod - 1]->setChecked(true);
    u_und[state_.underlying]->setChecked(true);
}

// Any option button: store the choices, enable what they allow, show the rows they need.
void opcalc::optionButton_Click()
{
    // Each choice is stored only when one of its buttons is checked; with neither checked the
    // stored code stays.
    if (rcall->isChecked())
        state_.callPut = OptionCalcState::Call;
    if (rput->isChecked())
        state_.callPut = OptionCalcState::Put;
    if (euro->isChecked())
        state_.exerciseStyle = OptionCalcState::European;
    if (amer->isChecked())
        state_.exerciseStyle = OptionCalcState::American;
    if (impon->isChecked())
        state_.impliedMode = OptionCalcState::On;
    if (impoff->isChecked())
        state_.impliedMode = OptionCalcState::Off;
    for (int i = 0; i < static_cast<int>(methodButtons.size()); ++i) {
        if (methodButtons[i]->isChecked())
            state_.calcMethod = static_cast<qint16>(i + 1);
        // Method buttons are disabled for European style, which runMethod prices by closed form
        // whatever the method.
        methodButtons[i]->setEnabled(!state_.european());
    }
    // Transferring the implied volatility only makes sense in implied mode.
    transSig->setEnabled(state_.implied());
    arrangeMethodRows();
}

void opcalc::arrangeMethodRows()
{
    // Every method row is hidden first so that a shorter new arrangement leaves no stale rows
    // showing.
    for (int row = firstMethodRow; row < OptionCalcState::prSize; ++row) {
        rowLabels[row]->hide();
        Text1[row]->hide();
    }
    const std::vector<MethodField> rows = methodRows(state_);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = firstMethodRow + static_cast<int>(k);
        rowLabels[row]->setText(methodFieldCaption(rows[k]));
        Text1[row]->setText(methodFieldText(state_, rows[k]));
        rowLabels[row]->show();
        Text1[row]->show();
    }
}

// Paste code: 2 American put, 3 American call, 4 European put, 5 European call.
void opcalc::setOptionButtons(int code)
{
    // Codes outside 2 to 5 leave the buttons alone; 4, for example, is even and above 3, so a
    // European put.
    if (code < 2 || code > 5)
        return;
    (code % 2 == 0 ? rput : rcall)->setChecked(true);
    (code <= 3 ? amer : euro)->setChecked(true);
}

void opcalc::u_und_Click(int index)
{
    // Indexed by the underlying code, 0 generic through 4 futures, as in
    // OptionCalcState::Underlying.
    static const char* const assetCaptions[] = {"Asset Price", "Stock Price", "Index Value", "Exchange Rate",
                                                "Futures Price"};
    static const char* const yieldCaptions[] = {"Dividend Yield", "Dividend Yield", "Dividend Yield",
                                                "Foreign Int Rate", "Cost of Carry"};
    state_.underlying = static_cast<qint16>(index);
    u_und[index]->setChecked(true);
    rowLabels[0]->setText(QString::fromLatin1(assetCaptions[index]));
    rowLabels[5]->setText(QString::fromLatin1(yieldCaptions[index]));
}

void opcalc::transSig_Click()
{
    // Only the box changes; pr[1] takes the value when the box is stored.
    Text1[1]->setText(formatNumber(state_.impliedVol, u"#####0.000000##"));
}

bool opcalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* box = qobject_cast<QLineEdit*>(watched);
    // A row equal to prSize means the watched object was not found among the boxes.
    const auto row = std::find(Text1.begin(), Text1.end(), box) - Text1.begin();
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool escape = key == Qt::Key_Escape;
    if (row == OptionCalcState::prSize || (!escape && key != Qt::Key_Return && key != Qt::Key_Enter))
        return QMainWindow::eventFilter(watched, event);
    boxKey(static_cast<int>(row), escape);
    // Consuming Enter and Escape keeps any default handling from running.
    return true;
}

// Escape puts back the stored value, Enter stores the entry; neither calculates.
void opcalc::boxKey(int row, bool escape)
{
    if (row < firstMethodRow) {
        if (escape) {
            // Three required decimals here, unlike the two Form_Load shows.
            Text1[row]->setText(formatNumber(state_.pr[row], u"#####0.000##"));
        } else {
            double value = 0;
            // A refused entry leaves pr unchanged; parseFraction has already told the user through
            // the prompter.
            if (readFraction(Text1[row], value))
                state_.pr[row] = value;
        }
        return;
    }
    // A method row carries a field of the state rather than an element of pr.
    const std::optional<MethodField> field = fieldOfRow(row);
    // A box below the rows in use carries no field, so its key is ignored.
    if (!field)
        return;
    if (escape)
        Text1[row]->setText(methodFieldText(state_, *field));
    else
        storeField(*field);
}

std::optional<MethodField> opcalc::fieldOfRow(int row) const
{
    const std::vector<MethodField> rows = methodRows(state_);
    const auto k = static_cast<std::size_t>(row - firstMethodRow);
    // Rows before the first method row fail the first test before k, which would wrap for them, is
    // compared.
    return row >= firstMethodRow && k < rows.size() ? std::optional(rows[k]) : std::nullopt;
}

QLineEdit* opcalc::boxOf(MethodField field) const
{
    const std::vector<MethodField> rows = methodRows(state_);
    const auto at = std::find(rows.begin(), rows.end(), field);
    // Null when the field has no row in the current arrangement, as with Tolerance outside
    // finite-difference implied mode.
    return at == rows.end() ? nullptr : Text1[firstMethodRow + (at - rows.begin())];
}

// Steps and grid sizes are read as plain numbers (grid sizes rounded, 0 when
// they do not fit), the other fields as fractions.
bool opcalc::storeField(MethodField field)
{
    QLineEdit* box = boxOf(field);
    // A field without a box counts as stored and keeps its state value.
    if (!box)
        return true;
    switch (field) {
    case MethodField::Steps: state_.nSteps = safeSingle(box->text()); return true;
    case MethodField::TimeGrid: state_.timeGrid = safeInteger(box->text()); return true;
    case MethodField::AssetGrid: state_.assetGrid = safeInteger(box->text()); return true;
    // A refused fraction returns false and leaves the field as it was.
    case MethodField::OptionPrice: return readFraction(box, state_.optionPrice);
    case MethodField::MaxPrice: return readFraction(box, state_.maxPrice);
    case MethodField::Tolerance: return readFraction(box, state_.tolerance);
    }
    return true;
}

bool opcalc::readFraction(QLineEdit* box, double& value)
{
    double read = 0;
    if (parseFraction(box->text(), read, prompter_) != ParseAccepted)
        return false;
    value = read;
    return true;
}

// Clears the busy state before the refusal is shown, and returns false so a caller can return the
// call directly.
bool opcalc::stop(const Refusal& refusal)
{
    prompter_.setBusy(false);
    prompter_.tell(refusal);
    return false;
}

}  // namespace orb
