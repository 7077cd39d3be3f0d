// SPDX-License-Identifier: MIT
// The panels of the financial calculator and the wiring of their controls.
#include "calc/financial/ui/calcs.h"

#include "calc/financial/ui/PresentValueGrid.h"
#include "calc/ui/NamedWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orb {
namespace {

// The present-value table is built with this many rows, and pvcalc_Click walks every one of them.
constexpr int presentValueRows = 12;

// Creates a push button owned by parent and gives it the object name name through named.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    return named(new QPushButton(caption, parent), name);
}

// Sunday comes first. The panels map index 0 to Qt::Sunday and indexes 1 to 6 straight to Qt's
// Monday to Saturday, so this order must not change.
QStringList weekdays()
{
    return {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

// Names come from QLocale::c(), so they do not depend on locale_. The date finder reads the combo
// index plus 1 as the month number, so entry m - 1 must be month m.
QStringList months()
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << QLocale::c().standaloneMonthName(m);
    return names;
}

}  // namespace

QGroupBox* calcs::buildKeypad()
{
    auto* box = named(new QGroupBox(this), QStringLiteral("keypadPanel"));
    auto* grid = new QGridLayout(box);
    Readout_ = named(new QLabel(box), QStringLiteral("Readout"));
    Readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The readout spans all five columns of row 0, above the keys.
    grid->addWidget(Readout_, 0, 0, 1, 5);

    // Every button that changes the keypad's state calls show afterwards, so the readout keeps up
    // with the keypad.
    const auto show = [this] { showReadout(); };
    for (int d = 0; d <= 9; ++d) {
        auto* key = button(box, QString::number(d), QStringLiteral("Number_%1").arg(d));
        // Digits 1 to 9 fill rows 3 up to 1 in threes, with low numbers at the bottom, and 0 goes
        // under them at row 4, column 0. For d = 7, row = 3 - 6 / 3 = 1 and column = 6 % 3 = 0, so
        // 7 sits top left. For d = 3 the place is row 3, column 2.
        const int row = d == 0 ? 4 : 3 - (d - 1) / 3;
        grid->addWidget(key, row, d == 0 ? 0 : (d - 1) % 3);
        connect(key, &QPushButton::clicked, this, [this, d, show] {
            keypad_.digit(d);
            show();
        });
    }
    const std::array<QString, 5> operators{QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("X"),
                                           QStringLiteral("-"), QStringLiteral("=")};
    // places[i] is the row and column of operators[i]. From row 1 down, column 3 holds /, X, - and
    // +, and = takes row 4, column 2, beside the decimal point.
    const std::array<std::pair<int, int>, 5> places{{{1, 3}, {4, 3}, {2, 3}, {3, 3}, {4, 2}}};
    for (int i = 0; i < int(operators.size()); ++i) {
        auto* key = button(box, operators[i], QStringLiteral("Operator_%1").arg(i));
        grid->addWidget(key, places[i].first, places[i].second);
        // Casting the loop index to Key ties each caption to the Key value with the same number,
        // so the caption order must follow Key's declared order.
        const auto k = static_cast<KeypadCalculator::Key>(i);
        connect(key, &QPushButton::clicked, this, [this, k] { keypadOperator(k); });
    }
    auto* decimal = button(box, QStringLiteral("."), QStringLiteral("bDecimal"));
    auto* percent = button(box, QStringLiteral("%"), QStringLiteral("Percent"));
    auto* cancelEntry = button(box, QStringLiteral("CE"), QStringLiteral("CancelEntry"));
    auto* cancel = button(box, QStringLiteral("C"), QStringLiteral("Cancel"));
    auto* cpy = button(box, QStringLiteral("Copy"), QStringLiteral("cpy"));
    auto* pst = button(box, QStringLiteral("Paste"), QStringLiteral("pst"));
    // The decimal point sits right of 0 in row 4. C, CE and % fill column 4 from row 1, and Copy
    // and Paste share row 5 at two columns each.
    grid->addWidget(decimal, 4, 1);
    grid->addWidget(cancel, 1, 4);
    grid->addWidget(cancelEntry, 2, 4);
    grid->addWidget(percent, 3, 4);
    grid->addWidget(cpy, 5, 0, 1, 2);
    grid->addWidget(pst, 5, 2, 1, 2);
    connect(decimal, &QPushButton::clicked, this, [this, show] {
        keypad_.decimalPoint();
        show();
    });
    connect(percent, &QPushButton::clicked, this, [this, show] {
        keypad_.percent();
        show();
    });
    connect(cancelEntry, &QPushButton::clicked, this, [this, show] {
        keypad_.clearEntry();
        show();
    });
    connect(cancel, &QPushButton::clicked, this, [this, show] {
        keypad_.clear();
        show();
    });
    // Copy puts the readout text itself on the clipboard, exactly as it is shown.
    connect(cpy, &QPushButton::clicked, this, [this] { copyText(keypad_.readout()); });
    connect(pst, &QPushButton::clicked, this, &calcs::pst_Click);
    return box;
}

QGroupBox* calcs::buildPresentValue()
{
    auto* box = named(new QGroupBox(QStringLiteral("Present Value Calculator"), this), QStringLiteral("pvPanel"));
    auto* grid = new QGridLayout(box);
    // The grid gets the calculator's own prompter, reporter and locale, so cell entries are read
    // in the same locale as the other panels' boxes.
    Grid1_ = named(new PresentValueGrid(prompter_, reporter_, locale_, presentValueRows, box), QStringLiteral("Grid1"));
    pvlab_ = named(new QLabel(box), QStringLiteral("pvlab"));
    auto* pvcalc = button(box, QStringLiteral("Calculate"), QStringLiteral("pvcalc"));
    auto* pvcpy = button(box, QStringLiteral("Copy"), QStringLiteral("pvcpy"));
    auto* clrPV = button(box, QStringLiteral("Clear"), QStringLiteral("clrPV"));
    grid->addWidget(Grid1_, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Value"), box), 1, 0);
    grid->addWidget(pvlab_, 1, 1, 1, 3);
    grid->addWidget(pvcalc, 2, 0);
    grid->addWidget(pvcpy, 2, 1);
    grid->addWidget(clrPV, 2, 2);
    connect(pvcalc, &QPushButton::clicked, this, &calcs::pvcalc_Click);
    // Copy sends the stored pvResult_, which is empty before any calculation and after Clear.
    connect(pvcpy, &QPushButton::clicked, this, [this] { copyText(pvResult_); });
    connect(clrPV, &QPushButton::clicked, this, &calcs::clrPV_Click);
    return box;
}

QGroupBox* calcs::buildLogs()
{
    auto* box = named(new QGroupBox(QStringLiteral("Logs and Exponentials"), this), QStringLiteral("logPanel"));
    auto* grid = new QGridLayout(box);
    lgexpTxt_ = named(new QLineEdit(box), QStringLiteral("lgexpTxt"));
    lgtyp_ = {named(new QRadioButton(QStringLiteral("Exp"), box), QStringLiteral("lgtyp_0")),
              named(new QRadioButton(QStringLiteral("Log"), box), QStringLiteral("lgtyp_1"))};
    // Log is the starting choice. logcalc_Click takes the exponential only while Exp (lgtyp_[0])
    // is checked.
    lgtyp_[1]->setChecked(true);
    lgCap_ = named(new QLabel(box), QStringLiteral("lgCap"));
    auto* logcalc = button(box, QStringLiteral("Calculate"), QStringLiteral("logcalc"));
    auto* lgcopy = button(box, QStringLiteral("Copy"), QStringLiteral("lgcopy"));
    grid->addWidget(new QLabel(QStringLiteral("Number"), box), 0, 0);
    grid->addWidget(lgexpTxt_, 0, 1, 1, 2);
    grid->addWidget(lgtyp_[0], 1, 0);
    grid->addWidget(lgtyp_[1], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Logarithm"), box), 2, 0);
    grid->addWidget(lgCap_, 2, 1, 1, 2);
    grid->addWidget(logcalc, 3, 0);
    grid->addWidget(lgcopy, 3, 1);
    connect(logcalc, &QPushButton::clicked, this, &calcs::logcalc_Click);
    connect(lgcopy, &QPushButton::clicked, this, [this] { copyText(logResult_); });
    return box;
}

QGroupBox* calcs::buildRateQuote()
{
    auto* box = named(new QGroupBox(QStringLiteral("Convert Interest Rate Quote"), this), QStringLiteral("ratePanel"));
    auto* grid = new QGridLayout(box);
    const std::array<QString, 4> captions{QStringLiteral("Discrete"), QStringLiteral("Zero"), QStringLiteral("LIBOR"),
                                          QStringLiteral("T-Bill")};
    for (int i = 0; i < int(irtyp_.size()); ++i) {
        // The button index is the value convertRate_Click casts to RateQuote and the index into
        // irtyp_Click's labels, so these four must stay in this order.
        irtyp_[i] = named(new QRadioButton(captions[i], box), QStringLiteral("irtyp_%1").arg(i));
        grid->addWidget(irtyp_[i], 0, i);
        // The button being switched off also emits toggled, with false. Only the one switched on
        // reacts, so the labels are updated once per change.
        connect(irtyp_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                irtyp_Click();
        });
    }
    irtyp_[1]->setToolTip(
        QStringLiteral("Select to determine the continuously compounded interest rate from a zero coupon bond price"));
    irtyp_[2]->setToolTip(QStringLiteral("Select to convert an actual/360 interest rate"));

    tblab_ = named(new QLabel(QStringLiteral("Interest Rate"), box), QStringLiteral("tblab"));
    tdisc_ = named(new QLineEdit(box), QStringLiteral("tdisc"));
    todayLab_ = named(new QLabel(QStringLiteral("Today"), box), QStringLiteral("todayLab"));
    maturityLab_ = named(new QLabel(QStringLiteral("Maturity"), box), QStringLiteral("maturityLab"));
    // Text2_ is shared by two panels: indexes 2 and 3 are this panel's Today and Maturity boxes,
    // and 0 and 1 are built in buildDateToMaturity.
    Text2_[2] = named(new QLineEdit(box), QStringLiteral("Text2_2"));
    Text2_[3] = named(new QLineEdit(box), QStringLiteral("Text2_3"));
    ratelab_ = named(new QLabel(box), QStringLiteral("ratelab"));
    ratematlab_ = named(new QLabel(box), QStringLiteral("ratematlab"));
    auto* convert = button(box, QStringLiteral("Convert"), QStringLiteral("dateok_1"));
    auto* btrans = button(box, QStringLiteral("Copy"), QStringLiteral("btrans"));
    auto* clrRate = button(box, QStringLiteral("Clear"), QStringLiteral("clrRate"));
    grid->addWidget(tblab_, 1, 0);
    grid->addWidget(tdisc_, 1, 1);
    grid->addWidget(todayLab_, 2, 0);
    grid->addWidget(Text2_[2], 2, 1);
    grid->addWidget(maturityLab_, 3, 0);
    grid->addWidget(Text2_[3], 3, 1);
    grid->addWidget(ratelab_, 1, 2, 1, 2);
    grid->addWidget(ratematlab_, 2, 2, 1, 2);
    grid->addWidget(convert, 4, 0);
    grid->addWidget(btrans, 4, 1);
    grid->addWidget(clrRate, 4, 2);
    connect(convert, &QPushButton::clicked, this, &calcs::convertRate_Click);
    connect(btrans, &QPushButton::clicked, this, [this] { copyText(rateResult_); });
    connect(clrRate, &QPushButton::clicked, this, &calcs::clrRate_Click);
    // Checking Discrete here fires irtyp_Click once, so this comes after the connections and after
    // tblab_, todayLab_ and maturityLab_ exist. The labels then start in their Discrete form:
    // Rate, Frequency and a disabled Today.
    irtyp_[0]->setChecked(true);
    return box;
}

QGroupBox* calcs::buildDateToMaturity()
{
    auto* box = named(new QGroupBox(QStringLiteral("Convert Date to Maturity"), this), QStringLiteral("datePanel"));
    auto* grid = new QGridLayout(box);
    Text2_[0] = named(new QLineEdit(box), QStringLiteral("Text2_0"));
    Text2_[1] = named(new QLineEdit(box), QStringLiteral("Text2_1"));
    // matlab_ starts as the bare caption that clrdate_Click restores.
    matlab_ = named(new QLabel(QStringLiteral("Maturity:"), box), QStringLiteral("matlab"));
    auto* convert = button(box, QStringLiteral("Convert"), QStringLiteral("dateok_0"));
    auto* dtrans = button(box, QStringLiteral("Copy"), QStringLiteral("dtrans"));
    auto* clrdate = button(box, QStringLiteral("Clear"), QStringLiteral("clrdate"));
    grid->addWidget(new QLabel(QStringLiteral("Today"), box), 0, 0);
    grid->addWidget(Text2_[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Future Date"), box), 1, 0);
    grid->addWidget(Text2_[1], 1, 1);
    grid->addWidget(matlab_, 2, 0, 1, 2);
    grid->addWidget(convert, 3, 0);
    grid->addWidget(dtrans, 3, 1);
    grid->addWidget(clrdate, 3, 2);
    connect(convert, &QPushButton::clicked, this, &calcs::convertDate_Click);
    // Copy sends maturityResult_, the number alone without the "Maturity:" prefix shown in
    // matlab_.
    connect(dtrans, &QPushButton::clicked, this, [this] { copyText(maturityResult_); });
    connect(clrdate, &QPushButton::clicked, this, &calcs::clrdate_Click);
    return box;
}

QGroupBox* calcs::buildDateFinder()
{
    auto* box = named(new QGroupBox(this), QStringLiteral("finderPanel"));
    auto* grid = new QGridLayout(box);
    // The combos are read by index. Combo1_[0] is the weekday sought, Combo1_[1] is before or
    // after (index 1 meaning after), Combo1_[2] is the anchor weekday and Combo1_[3] is the month.
    const std::array<QStringList, 4> lists{weekdays(), QStringList{QStringLiteral("before"), QStringLiteral("after")},
                                           weekdays(), months()};
    for (int i = 0; i < int(Combo1_.size()); ++i) {
        Combo1_[i] = named(new QComboBox(box), QStringLiteral("Combo1_%1").arg(i));
        Combo1_[i]->addItems(lists[i]);
        // Index 0 is preselected in each combo, so the finder starts at Sunday before the third
        // Sunday of January.
        Combo1_[i]->setCurrentIndex(0);
    }
    // The year box starts with the text 2003. calcDate_Click also takes a short year such as 3.
    tDate_ = named(new QLineEdit(QStringLiteral("2003"), box), QStringLiteral("tDate"));
    cxDate_ = named(new QLabel(QStringLiteral("Date"), box), QStringLiteral("cxDate"));
    auto* calcDate = button(box, QStringLiteral("Calculate"), QStringLiteral("calcDate"));
    auto* cpDate = button(box, QStringLiteral("Copy Date"), QStringLiteral("cpDate"));
    auto* tfrDate = button(box, QStringLiteral("Transfer above"), QStringLiteral("tfrDate"));
    // The words layout has no parent until addLayout puts it into the grid, which then owns it.
    auto* words = new QHBoxLayout;
    words->addWidget(Combo1_[0]);
    words->addWidget(Combo1_[1]);
    words->addWidget(new QLabel(QStringLiteral("third"), box));
    words->addWidget(Combo1_[2]);
    words->addWidget(new QLabel(QStringLiteral("of"), box));
    words->addWidget(Combo1_[3]);
    words->addWidget(tDate_);
    grid->addLayout(words, 0, 0, 1, 3);
    grid->addWidget(cxDate_, 1, 0, 1, 3);
    grid->addWidget(calcDate, 2, 0);
    grid->addWidget(cpDate, 2, 1);
    grid->addWidget(tfrDate, 2, 2);
    connect(calcDate, &QPushButton::clicked, this, &calcs::calcDate_Click);
    // cpDate copies the last found date, and tfrDate writes it into the date-to-maturity panel's
    // Future Date box. Both refuse until Calculate has found a date.
    connect(cpDate, &QPushButton::clicked, this, &calcs::cpDate_Click);
    connect(tfrDate, &QPushButton::clicked, this, &calcs::tfrDate_Click);
    return box;
}

}  // namespace orb
