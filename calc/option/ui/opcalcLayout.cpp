// SPDX-License-Identifier: MIT
#include "calc/option/ui/opcalc.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orb {
namespace {

QRadioButton* radio(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    // Each control gets an object name, so it can be found by that name later.
    button->setObjectName(QLatin1String(name));
    return button;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

void opcalc::buildControls()
{
    setObjectName(QStringLiteral("opcalc"));
    setWindowTitle(QStringLiteral("Option Calculator"));

    // The input column sits on the left, and the choices and results stack on the right. The
    // stretch under them keeps both groups at the top as the window grows.
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(buildInputColumn());
    auto* right = new QVBoxLayout;
    right->addWidget(buildChoices());
    right->addWidget(buildResults());
    right->addStretch();
    layout->addLayout(right);
    setCentralWidget(central);
    buildMenus();
}

QWidget* opcalc::buildInputColumn()
{
    // labelNames gives each of the rows its own object name, but captions covers only the first
    // six. Rows six and above therefore start with empty labels.
    static const char* const labelNames[] = {"aa_0", "aa_1", "aa_2", "aa_3", "aa_4", "aa_5",
                                             "n",    "n1",   "n2",   "n3",   "n4"};
    static const char* const captions[] = {"Asset Price", "Volatility",   "Interest Rate",
                                           "Maturity",    "Strike Price", "Dividend Yield"};
    auto* column = new QWidget(this);
    auto* grid = new QGridLayout(column);
    for (int i = 0; i < OptionCalcState::prSize; ++i) {
        rowLabels[i] = new QLabel(i < 6 ? QString::fromLatin1(captions[i]) : QString(), column);
        rowLabels[i]->setObjectName(QLatin1String(labelNames[i]));
        Text1[i] = new QLineEdit(column);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // With this filter, the window's eventFilter receives the events of every parameter box.
        Text1[i]->installEventFilter(this);
        grid->addWidget(rowLabels[i], i, 0);
        grid->addWidget(Text1[i], i, 1);
    }
    auto* dateLabel = new QLabel(QStringLiteral("Date"), column);
    xDate = new QLineEdit(column);
    xDate->setObjectName(QStringLiteral("xDate"));
    // The date row sits directly below the last parameter row. The row after it takes all the
    // spare height, so the rows stay packed at the top.
    grid->addWidget(dateLabel, OptionCalcState::prSize, 0);
    grid->addWidget(xDate, OptionCalcState::prSize, 1);
    grid->setRowStretch(OptionCalcState::prSize + 1, 1);
    return column;
}

QWidget* opcalc::buildChoices()
{
    auto* choices = new QWidget(this);
    auto* layout = new QGridLayout(choices);

    // Radio buttons are exclusive only among buttons with the same parent. Each group box
    // therefore makes its own choice independent of the others: call or put, the style, the
    // method, and the implied switch.
    auto* kind = new QGroupBox(choices);
    auto* kindLayout = new QVBoxLayout(kind);
    rcall = radio("rcall", QStringLiteral("Call Option"), kind);
    rput = radio("rput", QStringLiteral("Put Option"), kind);
    kindLayout->addWidget(rcall);
    kindLayout->addWidget(rput);

    auto* style = new QGroupBox(choices);
    auto* styleLayout = new QVBoxLayout(style);
    euro = radio("euro", QStringLiteral("European"), style);
    amer = radio("amer", QStringLiteral("American"), style);
    styleLayout->addWidget(euro);
    styleLayout->addWidget(amer);

    auto* method = new QGroupBox(QStringLiteral("Method"), choices);
    auto* methodLayout = new QVBoxLayout(method);
    methodButtons = {
        radio("bin", QStringLiteral("Binomial"), method), radio("fdif", QStringLiteral("Finite Difference"), method),
        radio("anap", QStringLiteral("Analytic Approx"), method), radio("trin", QStringLiteral("Trinomial"), method)};
    for (QRadioButton* button : methodButtons)
        methodLayout->addWidget(button);

    auto* implied = new QGroupBox(QStringLiteral("Implied Volatility"), choices);
    auto* impliedLayout = new QVBoxLayout(implied);
    impon = radio("impon", QStringLiteral("On"), implied);
    impoff = radio("impoff", QStringLiteral("Off"), implied);
    transSig = new QPushButton(QStringLiteral("Transfer"), implied);
    transSig->setObjectName(QStringLiteral("transSig"));
    impliedLayout->addWidget(impon);
    impliedLayout->addWidget(impoff);
    impliedLayout->addWidget(transSig);

    layout->addWidget(kind, 0, 0);
    layout->addWidget(style, 0, 1);
    layout->addWidget(method, 1, 0);
    layout->addWidget(implied, 1, 1);

    // toggled fires for the button being turned off as well as the one being turned on. Acting
    // only when on gives one optionButton_Click per change instead of two.
    const auto clicked = [this](bool on) {
        if (on)
            optionButton_Click();
    };
    for (QRadioButton* button : {rcall, rput, euro, amer, impon, impoff, methodButtons[0], methodButtons[1],
                                 methodButtons[2], methodButtons[3]})
        connect(button, &QRadioButton::toggled, this, clicked);
    connect(transSig, &QPushButton::clicked, this, &opcalc::transSig_Click);
    return choices;
}

QWidget* opcalc::buildResults()
{
    auto* results = new QWidget(this);
    auto* layout = new QGridLayout(results);
    rfrsh = new QPushButton(QStringLiteral("Calculate"), results);
    rfrsh->setObjectName(QStringLiteral("rfrsh"));
    price = new QLabel(QStringLiteral("Calculated Value"), results);
    price->setObjectName(QStringLiteral("price"));
    price->setWordWrap(true);
    price->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The button and the price label span all four greek columns, so a long message wraps across
    // the full width.
    layout->addWidget(rfrsh, 0, 0, 1, 4);
    layout->addWidget(price, 1, 0, 1, 4);

    static const char* const captions[] = {"Delta", "Gamma", "Vega", "Theta"};
    static const char* const valueNames[] = {"xdel", "xgam", "xveg", "xthet"};
    // Index i pairs each caption label with its value label. greekValues keeps the delta, gamma,
    // vega, theta order that greekTexts and showOutcome rely on.
    for (int i = 0; i < 4; ++i) {
        grk[i] = new QLabel(QString::fromLatin1(captions[i]), results);
        grk[i]->setObjectName(QStringLiteral("grk_%1").arg(i));
        greekValues[i] = new QLabel(results);
        greekValues[i]->setObjectName(QLatin1String(valueNames[i]));
        greekValues[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(grk[i], 2, i);
        layout->addWidget(greekValues[i], 3, i);
    }
    connect(rfrsh, &QPushButton::clicked, this, &opcalc::rfrsh_Click);
    return results;
}

void opcalc::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Close goes through QWidget::close, so the window's normal close handling runs.
    connect(menuItem(file, "m_end", QStringLiteral("C&lose")), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("edt"));
    connect(menuItem(edit, "cpy", QStringLiteral("Copy Pa&rameters")), &QAction::triggered, this, &opcalc::cpy_Click);
    connect(menuItem(edit, "pste", QStringLiteral("Paste Para&meters")), &QAction::triggered, this,
            &opcalc::pste_Click);
    edit->addSeparator();
    connect(menuItem(edit, "cppr", QStringLiteral("Copy &Price")), &QAction::triggered, this, &opcalc::cppr_Click);
    connect(menuItem(edit, "cpsig", QStringLiteral("Copy &Sigma")), &QAction::triggered, this, &opcalc::cpsig_Click);
    connect(menuItem(edit, "cgrk", QStringLiteral("Copy &Greeks")), &QAction::triggered, this, &opcalc::cgrk_Click);
    connect(menuItem(edit, "cpyall", QStringLiteral("Copy &All")), &QAction::triggered, this, &opcalc::cpyall_Click);

    QMenu* underlying = menuBar()->addMenu(QStringLiteral("&Underlying"));
    underlying->setObjectName(QStringLiteral("u_undl"));
    // The action group makes the five checkable underlying items exclusive, so checking one
    // unchecks whichever was checked before.
    auto* group = new QActionGroup(underlying);
    static const char* const captions[] = {"&Generic", "&Stock Option", "Stock &Index", "&Currency", "&Futures"};
    for (int i = 0; i < 5; ++i) {
        // menuItem is given an empty name, which the next line replaces with an indexed one such
        // as u_und_3.
        u_und[i] = menuItem(underlying, "", QString::fromLatin1(captions[i]));
        u_und[i]->setObjectName(QStringLiteral("u_und_%1").arg(i));
        u_und[i]->setCheckable(true);
        group->addAction(u_und[i]);
        // i is captured by value, so each item passes its own index, matching the caption order
        // from Generic at 0 to Futures at 4.
        connect(u_und[i], &QAction::triggered, this, [this, i] { u_und_Click(i); });
    }
}

}  // namespace orb
