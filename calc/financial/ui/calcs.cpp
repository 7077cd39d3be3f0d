// SPDX-License-Identifier: MIT
#include "calc/financial/ui/calcs.h"

#include "calc/entry/NumericParse.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/classLocale.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <cmath>

namespace orb {

// Each build function creates its panel's widgets and stores their pointers in the members, so the
// panels must be built before anything reads those pointers. Panel i goes to grid row i / 2,
// column i % 2: the keypad is at (0,0), present value at (0,1) and the date finder at (2,1).
calcs::calcs(Prompter& prompter, ErrorReporter& reporter, const QLocale& locale, QWidget* parent)
    : QWidget(parent)
    , prompter_(prompter)
    , reporter_(reporter)
    , locale_(locale)
    , dateOrder_(detectDateOrder(locale))
{
    setObjectName(QStringLiteral("calcs"));
    setWindowTitle(QStringLiteral("ORB Calculators"));
    panels_ = {buildKeypad(),    buildPresentValue(),   buildLogs(),
               buildRateQuote(), buildDateToMaturity(), buildDateFinder()};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < int(panels_.size()); ++i)
        layout->addWidget(panels_[i], i / 2, i % 2);
    // This runs after buildKeypad has set Readout_, which showReadout writes to.
    keypad_.clear();
    showReadout();
}

void calcs::simple()
{
    setWindowTitle(QStringLiteral("Calculator"));
    // The keypad sits in the layout's first cell: with the rest hidden it is
    // the window's corner, and the window shrinks to it.
    for (QGroupBox* panel : panels_)
        panel->setVisible(panel == panels_.front());
    // Activating the layout before showing, then resizing to the minimum size hint, lets the
    // window give up the space the hidden panels held.
    layout()->activate();
    show();
    adjustSize();
    resize(minimumSizeHint());
}

void calcs::showReadout()
{
    Readout_->setText(keypad_.readout());
}

void calcs::keypadOperator(KeypadCalculator::Key key)
{
    // The readout is refreshed after every outcome, refused ones included, so it shows the
    // keypad's state as it now stands.
    switch (keypad_.operatorKey(key)) {
    case KeypadCalculator::Outcome::Done: break;
    case KeypadCalculator::Outcome::DivideByZero:
        prompter_.tell(QStringLiteral("Can't divide by zero"), PromptIcon::Exclamation, QStringLiteral("Calculator"));
        break;
    case KeypadCalculator::Outcome::Overflow:
        prompter_.tell(QStringLiteral("The result is too large to show"), PromptIcon::Exclamation,
                       QStringLiteral("Calculator"));
        break;
    }
    showReadout();
}

void calcs::pst_Click()
{
    // The clipboard text goes through stripCommas before the check. A refused paste leaves the
    // keypad untouched.
    QString text = QApplication::clipboard()->text().trimmed();
    stripCommas(text);
    if (!isNumeric(text)) {
        tellCalculator(QStringLiteral("Invalid number"));
        return;
    }
    keypad_.enter(number(text));
    showReadout();
}

void calcs::tellCalculator(const QString& text)
{
    prompter_.tell(text, PromptIcon::Critical, QStringLiteral("Calculator"));
}

void calcs::tellOrbmarket(const QString& text)
{
    prompter_.tell(text, PromptIcon::Critical);
}

bool calcs::isNumeric(const QString& text) const
{
    double v = 0;
    // A parse that succeeds but yields infinity or NaN still counts as not numeric.
    return classLocale(locale_).toNumber(text, v) && std::isfinite(v);
}

double calcs::number(const QString& text) const
{
    double v = 0;
    // Callers check isNumeric first. The parse result is ignored here, so unparseable text gives
    // whatever toNumber leaves in v, which starts at 0.
    classLocale(locale_).toNumber(text, v);
    return v;
}

QString calcs::formatted(double value, QStringView pattern) const
{
    return formatNumber(value, pattern, locale_);
}

void calcs::copyText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

}  // namespace orb
