// SPDX-License-Identifier: MIT
#include "calc/treasury/ui/TCalc1.h"

#include "calc/entry/NumericParse.h"
#include "calc/treasury/CouponDates.h"
#include "calc/treasury/DaysDrag.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"

#include <QAction>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace orb {

// library_ is declared before calculator_, so the calculator is bound to a library that is already
// constructed.
TCalc1::TCalc1(Prompter& prompter, ErrorReporter& reporter, QStringList libraryDirectories, QWidget* parent)
    : QMainWindow(parent)
    , prompter_(prompter)
    , reporter_(reporter)
    , library_(std::move(libraryDirectories))
{
    // buildControls must come first: Form_Load writes into the boxes and menu actions it creates,
    // and before that those pointers are null.
    buildControls();
    Form_Load();
}

TCalc1::~TCalc1() = default;

void TCalc1::Form_Load()
{
    // The date order is detected once, and both date boxes are written in it. The future date
    // defaults to 182 days ahead.
    dateOrder_ = detectDateOrder();
    const QDate today = QDate::currentDate();
    tdy->setText(formatDate(today, dateOrder_));
    fdy->setText(formatDate(today.addDays(182), dateOrder_));
    // This fills boxes 0–3 and 6. Boxes 4, 5, 7, 8 and 9 get their defaults in buildBondPanel.
    TBText[0]->setText(formatNumber(4.1, u"#####0.00##"));
    TBText[1]->setText(QStringLiteral("91"));
    TBText[2]->setText(QStringLiteral("100"));
    TBText[3]->setText(formatNumber(100.23, u"#####0.00##"));
    TBText[6]->setText(formatNumber(3.475, u"#####0.00##"));
    // These values are set directly, and they match the items checked just below: Daily (index 0)
    // and "2" (index 1). setChecked emits no triggered signal, so mcfreq_Click and m_cpfreq_Click
    // never run here.
    compounding_ = 365;
    couponFreq_ = 2;
    mcfreq[0]->setChecked(true);
    m_cpfreq[1]->setChecked(true);
}

// The days from the current to the future date, shown in lblDays.
std::optional<qint64> TCalc1::dateok_Click()
{
    // Empty boxes are checked first, so a blank entry gets its own message instead of "Invalid …
    // Date".
    if (tdy->text().trimmed().isEmpty() || fdy->text().trimmed().isEmpty()) {
        prompter_.tell(QStringLiteral("Please enter both dates"), PromptIcon::Critical,
                       QStringLiteral("Bond Portfolio Management"));
        return std::nullopt;
    }
    const std::optional<QDate> current = readDate(tdy->text());
    if (!current) {
        prompter_.tell(QStringLiteral("Invalid Today's Date"), PromptIcon::Critical, QStringLiteral("Date Calculator"));
        return std::nullopt;
    }
    const std::optional<QDate> future = readDate(fdy->text());
    if (!future) {
        prompter_.tell(QStringLiteral("Invalid Future Date"), PromptIcon::Critical, QStringLiteral("Date Calculator"));
        return std::nullopt;
    }
    // The dates are stored only after both have been read, so tbdates_Click always works with the
    // pair that produced the count. The count is negative when the future date is earlier.
    countedFrom_ = *current;
    countedTo_ = *future;
    const qint64 days = countedFrom_.daysTo(countedTo_);
    lblDays->setText(QString::number(days));
    return days;
}

// The future date is the maturity: days to it, and to the coupons either side of today.
void TCalc1::tbdates_Click()
{
    // A failed read returns before any box changes. On success, countedFrom_ and countedTo_ are
    // the current date and the maturity.
    const std::optional<qint64> days = dateok_Click();
    if (!days)
        return;
    TBText[4]->setText(QString::number(*days));
    prompter_.setBusy(true);
    const CouponDates coupons = couponDates(countedFrom_, countedTo_, couponFreq_);
    // last is on or before today and next is after it, so box 7 is at least 0 and box 8 at least
    // 1.
    TBText[7]->setText(QString::number(coupons.last.daysTo(countedFrom_)));
    TBText[8]->setText(QString::number(countedFrom_.daysTo(coupons.next)));
    prompter_.setBusy(false);
}

void TCalc1::mcfreq_Click(int index)
{
    // The indices follow the Compounding menu order set in buildMenus: Daily, Weekly, Monthly,
    // Quarterly, Semi-Annual, Annual, Continuous.
    static constexpr double periods[] = {365, 52, 12, 4, 2, 1, continuous};
    compounding_ = periods[index];
    mcfreq[index]->setChecked(true);
}

void TCalc1::m_cpfreq_Click(int index)
{
    // Indices 0, 1 and 2 give 1, 2 and 4 coupons a year, the only values couponDates accepts.
    static constexpr qint16 frequencies[] = {1, 2, 4};
    couponFreq_ = frequencies[index];
    m_cpfreq[index]->setChecked(true);
}

bool TCalc1::eventFilter(QObject* watched, QEvent* event)
{
    // A left press on lblDays starts the drag and is consumed, so the label itself never sees the
    // click.
    if (watched == lblDays && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        startDaysDrag();
        return true;
    }
    // Every other watched object is an input box. Only day-count drags are handled here; anything
    // else falls through to the box's normal handling.
    const auto box = std::find(TBText.begin(), TBText.end(), watched);
    if (box != TBText.end() && dropDays(*box, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TCalc1::startDaysDrag()
{
    // Nothing is dragged until a day count has been shown.
    if (lblDays->text().isEmpty())
        return;
    auto* drag = new QDrag(lblDays);
    drag->setMimeData(daysMimeData(lblDays->text()));
    drag->exec(Qt::CopyAction);
}

// A dragged day count replaces the box's text; other drags are the box's own business.
bool TCalc1::dropDays(QLineEdit* box, QEvent* event)
{
    const QEvent::Type type = event->type();
    // DragEnter and DragMove have to be accepted as well, or the box never receives the Drop.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasFormat(QLatin1String(daysMimeType)))
        return false;
    // Only the Drop writes the box. Enter and move events are just accepted.
    if (type == QEvent::Drop)
        box->setText(QString::fromUtf8(data->data(QLatin1String(daysMimeType))));
    drop->acceptProposedAction();
    return true;
}

Result<std::vector<float>> TCalc1::readInputs(std::initializer_list<std::pair<int, const char*>> boxes) const
{
    std::vector<float> values;
    for (const auto& [index, name] : boxes) {
        // The boxes are read in the order given. The first refusal stops the loop and names that
        // box. An empty list gives an empty vector.
        const Result<float> value = treasuryEntry(TBText[static_cast<std::size_t>(index)]->text(), QLatin1String(name));
        if (!value)
            return value.refusal();
        values.push_back(*value);
    }
    return values;
}

}  // namespace orb
