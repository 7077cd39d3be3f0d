// SPDX-License-Identifier: MIT
#include "calc/treasury/ui/TCalc1.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace orb {
namespace {

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    // The object name lets a button be found by that name.
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    // addAction creates the action owned by the menu, and the object name identifies it by that
    // name.
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Adds a caption and a field below the panel's last row.
void addRow(QWidget* panel, const QString& caption, QWidget* field)
{
    // The cast assumes a QGridLayout, which holds for every panel made by panel() below. Each call
    // appends a new row under the last one.
    auto* grid = static_cast<QGridLayout*>(panel->layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, panel), row, 0);
    grid->addWidget(field, row, 1);
}

QGroupBox* panel(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    // The layout installs itself on the box. Its pointer is not kept, because addRow fetches it
    // again through layout().
    new QGridLayout(box);
    return box;
}

}  // namespace

void TCalc1::buildControls()
{
    setObjectName(QStringLiteral("TCalc1"));
    setWindowTitle(QStringLiteral("Treasury Calculator"));
    // The three panels sit side by side, each aligned to the top, so panels of different heights
    // are not stretched to match.
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(buildDatesPanel(), 0, Qt::AlignTop);
    layout->addWidget(buildBillPanel(), 0, Qt::AlignTop);
    layout->addWidget(buildBondPanel(), 0, Qt::AlignTop);
    setCentralWidget(central);
    // buildMenus fills mcfreq and m_cpfreq, which Form_Load marks as checked afterwards.
    buildMenus();
}

QLineEdit* TCalc1::addInput(int index, const QString& caption, QWidget* panel)
{
    // Each input box is stored in TBText at its own index and gets this window's event filter.
    // That filter is how a dragged day count reaches dropDays.
    TBText[index] = new QLineEdit(panel);
    // Names run as "TBText_0" through "TBText_9", one per index.
    TBText[index]->setObjectName(QStringLiteral("TBText_%1").arg(index));
    TBText[index]->installEventFilter(this);
    addRow(panel, caption, TBText[index]);
    return TBText[index];
}

QLabel* TCalc1::addResult(const char* name, const QString& caption, QWidget* panel)
{
    // A result is a sunken, read-only panel whose text can be selected for copying.
    auto* result = new QLabel(panel);
    result->setObjectName(QLatin1String(name));
    result->setFrameShape(QFrame::Panel);
    result->setFrameShadow(QFrame::Sunken);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addRow(panel, caption, result);
    return result;
}

QWidget* TCalc1::buildDatesPanel()
{
    QGroupBox* dates = panel(QStringLiteral("Convert Dates to Days"), this);
    tdy = new QLineEdit(dates);
    tdy->setObjectName(QStringLiteral("tdy"));
    fdy = new QLineEdit(dates);
    fdy->setObjectName(QStringLiteral("fdy"));
    addRow(dates, QStringLiteral("Current Date"), tdy);
    addRow(dates, QStringLiteral("Future Date"), fdy);
    lblDays = addResult("lblDays", QStringLiteral("Number of Days"), dates);
    // Text interaction is turned off so that a press starts the drag through the event filter
    // rather than selecting text.
    lblDays->setTextInteractionFlags(Qt::NoTextInteraction);
    lblDays->setToolTip(QStringLiteral("Drag the number of days onto an input box"));
    lblDays->installEventFilter(this);
    QPushButton* dateok = button("dateok", QStringLiteral("OK"), dates);
    QPushButton* tbdates = button("tbdates", QStringLiteral("T-Bond Dates"), dates);
    addRow(dates, QString(), dateok);
    addRow(dates, QString(), tbdates);
    // The lambda throws away the day count dateok_Click returns, because clicked cannot connect to
    // it directly.
    connect(dateok, &QPushButton::clicked, this, [this] { dateok_Click(); });
    connect(tbdates, &QPushButton::clicked, this, &TCalc1::tbdates_Click);
    return dates;
}

QWidget* TCalc1::buildBillPanel()
{
    QGroupBox* bill = panel(QStringLiteral("Treasury Bill"), this);
    // The bill uses boxes 0 to 2, the same set the T-Bill Parameters item copies.
    addInput(0, QStringLiteral("Discount"), bill);
    addInput(1, QStringLiteral("Days to Maturity"), bill);
    addInput(2, QStringLiteral("Face Value"), bill);
    QPushButton* TBOK = button("TBOK", QStringLiteral("OK"), bill);
    addRow(bill, QString(), TBOK);
    TBPrice = addResult("TBPrice", QStringLiteral("Price"), bill);
    TBYTM = addResult("TBYTM", QStringLiteral("Yield (BEY)"), bill);
    TBYield = addResult("TBYield", QStringLiteral("Yield to Maturity"), bill);
    connect(TBOK, &QPushButton::clicked, this, &TCalc1::TBOK_Click);
    return bill;
}

QWidget* TCalc1::buildBondPanel()
{
    QGroupBox* bond = panel(QStringLiteral("Treasury Bond/Note/Strip"), this);
    // On screen the bond boxes are not in index order: the tick size (box 9) appears fourth. These
    // defaults are set here; boxes 3 and 6 are filled by Form_Load.
    addInput(3, QStringLiteral("Quoted Price"), bond);
    addInput(4, QStringLiteral("Days to Maturity"), bond)->setText(QStringLiteral("1182"));
    addInput(5, QStringLiteral("Face Value"), bond)->setText(QStringLiteral("100"));
    addInput(9, QStringLiteral("Tick Size"), bond)->setText(QStringLiteral("32"));
    addInput(6, QStringLiteral("Coupon Rate"), bond);
    addInput(7, QStringLiteral("Days From Last"), bond)->setText(QStringLiteral("94"));
    addInput(8, QStringLiteral("Days to Next"), bond)->setText(QStringLiteral("87"));
    QPushButton* TbndOK = button("TbndOK", QStringLiteral("OK"), bond);
    addRow(bond, QString(), TbndOK);
    TBndPrice = addResult("TBndPrice", QStringLiteral("Price"), bond);
    TBNDYTM[0] = addResult("TBNDYTM_0", QStringLiteral("Semi Annual YTM"), bond);
    TBNDYTM[1] = addResult("TBNDYTM_1", QStringLiteral("Yield to Maturity"), bond);
    TBndAI = addResult("TBndAI", QStringLiteral("Accrued Interest"), bond);
    connect(TbndOK, &QPushButton::clicked, this, &TCalc1::TbndOK_Click);
    return bond;
}

void TCalc1::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Close just calls QWidget::close on the window.
    connect(menuItem(file, QStringLiteral("ext"), QStringLiteral("C&lose")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QMenu* bill = edit->addMenu(QStringLiteral("Copy T-Bi&ll"));
    connect(menuItem(bill, QStringLiteral("tbillvalyld"), QStringLiteral("T-Bill Price a&nd Yield")),
            &QAction::triggered, this, [this] { copyValues(0, true, true); });
    connect(menuItem(bill, QStringLiteral("tbillval"), QStringLiteral("T-Bill &Price")), &QAction::triggered, this,
            [this] { copyValues(0, true, false); });
    connect(menuItem(bill, QStringLiteral("tbillyld"), QStringLiteral("T-Bill &Yield")), &QAction::triggered, this,
            [this] { copyValues(0, false, true); });
    connect(menuItem(bill, QStringLiteral("tbillparm"), QStringLiteral("T-Bill Para&meters")), &QAction::triggered,
            this, [this] {
                // Parameters are copied in box-index order.
                copyParameters({0, 1, 2});
            });
    QMenu* bond = edit->addMenu(QStringLiteral("Copy T-Bo&nd"));
    connect(menuItem(bond, QStringLiteral("tbndvalyld"), QStringLiteral("T-Bond Price a&nd Yield")),
            &QAction::triggered, this, [this] { copyValues(1, true, true); });
    connect(menuItem(bond, QStringLiteral("tbndval"), QStringLiteral("T-Bond &Price")), &QAction::triggered, this,
            [this] { copyValues(1, true, false); });
    connect(menuItem(bond, QStringLiteral("tbndyld"), QStringLiteral("T-Bond &Yield")), &QAction::triggered, this,
            [this] { copyValues(1, false, true); });
    connect(menuItem(bond, QStringLiteral("tbndpar"), QStringLiteral("T-Bond Pa&rameters")), &QAction::triggered, this,
            [this] {
                // The tick size, box 9, is copied last, even though it appears fourth on screen.
                copyParameters({3, 4, 5, 6, 7, 8, 9});
            });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    QMenu* compounding = options->addMenu(QStringLiteral("&Compounding"));
    // The group makes the items exclusive, so checking one compounding unchecks the others.
    auto* compoundingGroup = new QActionGroup(compounding);
    // This order must match the periods table in mcfreq_Click, since both use the same index.
    static const char* const periods[] = {"&Daily",       "&Weekly", "&Monthly",   "&Quarterly",
                                          "&Semi-Annual", "&Annual", "&Continuous"};
    for (int i = 0; i < 7; ++i) {
        mcfreq[i] = menuItem(compounding, QStringLiteral("mcfreq_%1").arg(i), QString::fromLatin1(periods[i]));
        mcfreq[i]->setCheckable(true);
        compoundingGroup->addAction(mcfreq[i]);
        // i is captured by value, so each item passes its own index.
        connect(mcfreq[i], &QAction::triggered, this, [this, i] { mcfreq_Click(i); });
    }
    QMenu* coupons = options->addMenu(QStringLiteral("Coupon &Frequency"));
    auto* couponGroup = new QActionGroup(coupons);
    // This order must match the frequencies table in m_cpfreq_Click.
    static const char* const frequencies[] = {"&1", "&2", "&4"};
    for (int i = 0; i < 3; ++i) {
        m_cpfreq[i] = menuItem(coupons, QStringLiteral("m_cpfreq_%1").arg(i), QString::fromLatin1(frequencies[i]));
        m_cpfreq[i]->setCheckable(true);
        // The coupon group is exclusive as well, so only one frequency stays checked.
        couponGroup->addAction(m_cpfreq[i]);
        connect(m_cpfreq[i], &QAction::triggered, this, [this, i] { m_cpfreq_Click(i); });
    }
}

}  // namespace orb
