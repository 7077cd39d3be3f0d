// SPDX-License-Identifier: MIT
#include "calc/futures/ui/orbFutFrm.h"

#include "calc/entry/NumericParse.h"
#include "calc/ui/NamedWidget.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace orb {
namespace {

// These are the indexes of the seven entry boxes in ftxt_ and boxLabels. readInputs relies on
// Maturity lying between Spot and Storage, and on Contracted and Futures coming last.
enum Box { Spot, Rate, Yield, Maturity, Storage, Contracted, Futures };

const std::array<QString, 7> boxLabels{QStringLiteral("Spot"),         QStringLiteral("Interest Rate"),
                                       QStringLiteral("Div Yield"),    QStringLiteral("Maturity"),
                                       QStringLiteral("Storage Cost"), QStringLiteral("Contracted Price"),
                                       QStringLiteral("Futures Price")};

struct ImpliedItem {
    QString caption;
    QString resultPrefix;
    FuturesImplied item;
};

// Entry i belongs to radio button ftyp_[i]. Its caption labels the button, and ifok_Click uses the
// checked entry's prefix and item.
const std::array<ImpliedItem, 4> impliedItems{{
    {QStringLiteral("Contract Value"), QStringLiteral("Contract Value: "), FuturesImplied::ContractValue},
    {QStringLiteral("Implied Interest Rate"), QStringLiteral("Implied Rate: "), FuturesImplied::InterestRate},
    {QStringLiteral("Implied Yield"), QStringLiteral("Implied Yield: "), FuturesImplied::Yield},
    {QStringLiteral("Implied Storage Cost"), QStringLiteral("Implied Cost: "), FuturesImplied::StorageCost},
}};

constexpr QStringView pricePattern = u"#######0.00##";
constexpr QStringView resultPattern = u"######0.00##";

// ifok_Click gives this same message when an implied rate meets a zero maturity.
const Refusal invalidMaturity{QStringLiteral("Invalid maturity")};
// Huge rates or maturities overflow the exponential.
const Refusal tooLarge{QStringLiteral("The result is too large to show")};

// Rates above 1 were typed as percentages; exactly 1 is 100 %.
float asFraction(float rate)
{
    // 5 becomes 0.05 and 0.05 stays as it is. Exactly 1 is kept as 1, so a 1 % rate has to be
    // typed as 0.01.
    return rate > 1.0f ? rate / 100.0f : rate;
}

}  // namespace

orbFutFrm::orbFutFrm(Prompter& prompter, const QLocale& locale, QWidget* parent)
    : QMainWindow(parent)
    , prompter_(prompter)
    , locale_(locale)
    , dateOrder_(detectDateOrder(locale))
{
    setObjectName(QStringLiteral("orbFutFrm"));
    setWindowTitle(QStringLiteral("ORB Futures Calculator"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("C&lose"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* frame = named(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    // Boxes before Contracted fill columns 0 and 1 from row 0, Spot to Storage in rows 0 to 4.
    // Contracted and Futures go to rows 0 and 1 of columns 2 and 3.
    for (int i = 0; i < int(ftxt_.size()); ++i) {
        ftxt_[i] = named(new QLineEdit(frame), QStringLiteral("ftxt_%1").arg(i));
        const bool left = i < Contracted;
        const int row = left ? i : i - Contracted;
        const int column = left ? 0 : 2;
        grid->addWidget(new QLabel(boxLabels[i], frame), row, column);
        grid->addWidget(ftxt_[i], row, column + 1);
    }
    futund_ = named(new QComboBox(frame), QStringLiteral("futund"));
    futund_->addItems({QStringLiteral("Index"), QStringLiteral("Currency"), QStringLiteral("Commodity")});
    grid->addWidget(new QLabel(QStringLiteral("Underlying"), frame), 5, 0);
    grid->addWidget(futund_, 5, 1);

    auto* fok = named(new QPushButton(QStringLiteral("Calculate"), frame), QStringLiteral("fok"));
    auto* fcpy = named(new QPushButton(QStringLiteral("Copy"), frame), QStringLiteral("fcpy"));
    prlbl_ = named(new QLabel(QStringLiteral("Price:"), frame), QStringLiteral("prlbl"));
    grid->addWidget(fok, 6, 0);
    grid->addWidget(fcpy, 6, 1);
    grid->addWidget(prlbl_, 7, 0, 1, 2);

    for (int i = 0; i < int(ftyp_.size()); ++i) {
        ftyp_[i] = named(new QRadioButton(impliedItems[i].caption, frame), QStringLiteral("ftyp_%1").arg(i));
        // The implied-item buttons take rows 2 to 5 of the right-hand columns, below Contracted
        // Price and Futures Price.
        grid->addWidget(ftyp_[i], 2 + i, 2, 1, 2);
    }
    ftyp_[0]->setChecked(true);
    auto* ifok = named(new QPushButton(QStringLiteral("Calculate"), frame), QStringLiteral("ifok"));
    auto* ifcpy = named(new QPushButton(QStringLiteral("Copy"), frame), QStringLiteral("ifcpy"));
    implbl_ = named(new QLabel(frame), QStringLiteral("implbl"));
    grid->addWidget(ifok, 6, 2);
    grid->addWidget(ifcpy, 6, 3);
    grid->addWidget(implbl_, 7, 2, 1, 2);
    setCentralWidget(frame);

    connect(fok, &QPushButton::clicked, this, &orbFutFrm::fok_Click);
    connect(ifok, &QPushButton::clicked, this, &orbFutFrm::ifok_Click);
    connect(fcpy, &QPushButton::clicked, this, &orbFutFrm::fcpy_Click);
    connect(ifcpy, &QPushButton::clicked, this, &orbFutFrm::ifcpy_Click);
}

QString orbFutFrm::formatted(double value, QStringView pattern) const
{
    return formatNumber(value, pattern, locale_);
}

Result<float> orbFutFrm::readMaturity() const
{
    const QString text = ftxt_[Maturity]->text();
    const classLocale numbers(locale_);
    std::optional<float> years;
    // A number is taken as years directly. A date is turned into years from today on a 365-day
    // basis, so a date 73 days ahead gives 0.2. Zero passes here, and the implied rates check it
    // again.
    if (numbers.isNumeric(text))
        years = safeSingle(text, numbers);
    else if (const auto date = readDate(text, locale_))
        years = float(QDate::currentDate().daysTo(*date) / 365.0);
    // A maturity already past prices nothing.
    if (!years || *years < 0)
        return invalidMaturity;
    return *years;
}

Result<FuturesInputs> orbFutFrm::readInputs(bool withFuturesPrices)
{
    const Result<float> T = readMaturity();
    if (!T)
        return T.refusal();
    std::array<float, 7> values{};
    std::array<QString, 7> texts;
    // Without futures prices the loop stops at Storage, so Contracted and Futures stay 0 and their
    // boxes are neither read nor rewritten.
    const int last = withFuturesPrices ? Futures : Storage;
    for (int i = Spot; i <= last; ++i) {
        if (i == Maturity)
            continue;
        texts[i] = ftxt_[i]->text();
        double v = 0;
        // parsePriceEntry receives the prompter. Only ParseRejected refuses the whole set, naming
        // the first bad box.
        if (parsePriceEntry(texts[i], v, prompter_, locale_) == ParseRejected)
            return Refusal{QStringLiteral("Invalid Entry for ") + boxLabels[i]};
        values[i] = float(v);
    }
    // The braces fill FuturesInputs in field order (S, r, q, T, c, K, F), so this list must follow
    // the struct. The three rates go through asFraction, but the prices and the maturity do not.
    FuturesInputs in{
        values[Spot],       asFraction(values[Rate]), asFraction(values[Yield]), *T, asFraction(values[Storage]),
        values[Contracted], values[Futures]};
    // Spot must be positive, and so must the futures price when the implied items need it, since
    // both feed ln(F/S).
    if (!(in.S > 0))
        return Refusal{QStringLiteral("Invalid Spot Price")};
    if (withFuturesPrices && !(in.F > 0))
        return Refusal{QStringLiteral("Invalid Futures Price")};
    // The boxes show their normalised text only once the whole set is good.
    for (int i = Spot; i <= last; ++i) {
        if (i != Maturity)
            ftxt_[i]->setText(texts[i]);
    }
    return in;
}

void orbFutFrm::fok_Click()
{
    const Result<FuturesInputs> in = readInputs(false);
    if (!in)
        return prompter_.tell(in.refusal());
    const double price = carryFuturesPrice(*in);
    if (!std::isfinite(price))
        return prompter_.tell(tooLarge);
    // fStar_ changes only on success, so Copy keeps the last good price after a refused
    // calculation.
    fStar_ = price;
    // The label uses pricePattern, while fcpy_Click formats the same value with resultPattern.
    prlbl_->setText(QStringLiteral("Price: ") + formatted(fStar_, pricePattern));
}

void orbFutFrm::ifok_Click()
{
    const Result<FuturesInputs> in = readInputs(true);
    if (!in)
        return prompter_.tell(in.refusal());
    // find_if gives the index of the first checked button, or the array size if none is checked.
    // In that case the choice falls back to item 0, Contract Value.
    const int checked = int(
        std::find_if(ftyp_.begin(), ftyp_.end(), [](const QRadioButton* b) { return b->isChecked(); }) - ftyp_.begin());
    const ImpliedItem& item = impliedItems[checked < int(ftyp_.size()) ? checked : 0];
    // The implied rates divide by the maturity.
    if (item.item != FuturesImplied::ContractValue && in->T == 0.0f)
        return prompter_.tell(invalidMaturity);
    const double value = impliedFuturesValue(item.item, *in);
    if (!std::isfinite(value))
        return prompter_.tell(tooLarge);
    // lastImplied_ is kept only on success, and ifcpy_Click copies it without the prefix.
    lastImplied_ = value;
    implbl_->setText(item.resultPrefix + formatted(value, resultPattern));
}

void orbFutFrm::fcpy_Click()
{
    QApplication::clipboard()->setText(formatted(fStar_, resultPattern));
}

void orbFutFrm::ifcpy_Click()
{
    QApplication::clipboard()->setText(formatted(lastImplied_, resultPattern));
}

}  // namespace orb
