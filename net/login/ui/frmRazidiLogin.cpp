// SPDX-License-Identifier: MIT
#include "net/login/ui/frmRazidiLogin.h"

#include "net/login/LoginController.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orb {
namespace {

// The box is parented to the given widget, which deletes it; its object name matches the names
// noted beside the LoginForm fields.
QLineEdit* makeBox(QWidget* parent, const QString& name, const QString& toolTip = {})
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip = {})
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    return button;
}

// Leaves a box alone when it already shows the text, so a box the trader is typing in is not
// rewritten with its own contents.
void setTextIfChanged(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

}  // namespace

// The order matters: the widgets must exist before connectBoxes wires them, and the controller's
// signals are connected before Form_Load so the caption and lists it sets during loading reach
// this window.
frmRazidiLogin::frmRazidiLogin(LoginController& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
{
    setObjectName(QStringLiteral("frmRazidiLogin"));
    setWindowTitle(QStringLiteral("Razidi Login"));
    buildControls();
    connectBoxes();

    connect(&controller_, &LoginController::captionChanged, this, &QWidget::setWindowTitle);
    connect(&controller_, &LoginController::formChanged, this, &frmRazidiLogin::showForm);
    connect(&controller_, &LoginController::ipListChanged, this, &frmRazidiLogin::showIpList);
    connect(&controller_, &LoginController::demoListChanged, this, &frmRazidiLogin::showDemoList);
    connect(&controller_, &LoginController::loginWindowDone, this, &QWidget::hide);

    // After loading, the title and boxes are copied once directly, so they are right whichever
    // change signals Form_Load did or did not send.
    controller_.Form_Load();
    setWindowTitle(controller_.caption());
    showForm();
}

void frmRazidiLogin::buildControls()
{
    Frame3 = new QGroupBox(QStringLiteral("Connect to ORB Market"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* fields = new QGridLayout(Frame3);

    cmbIP = new QComboBox(Frame3);
    cmbIP->setObjectName(QStringLiteral("cmbIP"));
    // Editable so the trader can type an address not in the list; NoInsert keeps typed addresses
    // out of the list, whose items come only from the controller's ipList.
    cmbIP->setEditable(true);
    cmbIP->setInsertPolicy(QComboBox::NoInsert);
    txtPortNum = makeBox(Frame3, QStringLiteral("txtPortNum"));
    txtTradingName = makeBox(Frame3, QStringLiteral("txtTradingName"),
                             QStringLiteral("This is your trading name; it is how your trades are recorded."));
    txtPassword = makeBox(Frame3, QStringLiteral("txtPassword"),
                          QStringLiteral("Enter a password if you have been assigned one"));
    txtPassword->setEchoMode(QLineEdit::Password);

    // Captured by reference in addRow, so each call fills the next grid row: label in column 0,
    // field in column 1.
    int row = 0;
    auto addRow = [&](const QString& label, QWidget* field) {
        auto* l = new QLabel(label, Frame3);
        l->setBuddy(field);
        fields->addWidget(l, row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    };
    addRow(QStringLiteral("Market IP Address"), cmbIP);
    addRow(QStringLiteral("Port Number"), txtPortNum);
    addRow(QStringLiteral("Trading Name"), txtTradingName);
    addRow(QStringLiteral("Password (if req)"), txtPassword);

    const std::array<QString, 4> labels = {QStringLiteral("Razidi 1"), QStringLiteral("Razidi 2"),
                                           QStringLiteral("Razidi 3"), QStringLiteral("Send Data")};
    // Four boxes; the first three carry a team-member tool tip numbered 1 to 3, the fourth,
    // labelled "Send Data", has none. For i = 0 the box is named "txtRazidiName_0" and its tip
    // says trader 1.
    for (int i = 0; i < 4; ++i) {
        const QString toolTip = i < 3
            ? QStringLiteral("This is the real name of trader %1.  It is used when trading is "
                             "conducted in teams.")
                  .arg(i + 1)
            : QString();
        txtRazidiName[i] = makeBox(Frame3, QStringLiteral("txtRazidiName_%1").arg(i), toolTip);
        addRow(labels[i], txtRazidiName[i]);
    }

    cmdConnect = makeButton(this, "cmdConnect", QStringLiteral("&Connect"),
                            QStringLiteral("Click to connect after you have entered all the information above"));
    cmdExit = makeButton(this, "cmdExit", QStringLiteral("Cancel"),
                         QStringLiteral("Click to cancel and quit the application"));
    cmdORBDemo = makeButton(this, "cmdORBDemo", QStringLiteral("Connect to Demo"),
                            QStringLiteral("Click to connect to our demonstration server"));
    cmbORBDemo = new QComboBox(this);
    cmbORBDemo->setObjectName(QStringLiteral("cmbORBDemo"));
    // The caption follows the settings, so with the default site name it reads "Connect to ORB
    // Lab".
    cmdSiteConnect =
        makeButton(this, "cmdSiteConnect", QStringLiteral("Connect to ") + controller_.settings().siteName);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdConnect);
    buttons->addWidget(cmdExit);
    auto* demo = new QHBoxLayout;
    // Stretch 1 gives the demo list the width left over beside its button.
    demo->addWidget(cmbORBDemo, 1);
    demo->addWidget(cmdORBDemo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    layout->addLayout(buttons);
    layout->addLayout(demo);
    layout->addWidget(cmdSiteConnect);
}

void frmRazidiLogin::connectBoxes()
{
    // A pointer to a LoginForm member lets one helper mirror any text box into its field. Writes
    // are skipped while showForm is copying the form into the boxes, so only the trader's typing
    // changes the form.
    auto mirror = [this](QLineEdit* box, QString LoginForm::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!showingForm_)
                controller_.form().*field = text;
        });
    };
    mirror(txtPortNum, &LoginForm::port);
    mirror(txtTradingName, &LoginForm::tradingName);
    mirror(txtPassword, &LoginForm::password);
    // The address box is a combo, so its edit text is watched: both typing and picking a list item
    // reach form.host.
    connect(cmbIP, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!showingForm_)
            controller_.form().host = text;
    });
    for (int i = 0; i < 4; ++i) {
        connect(txtRazidiName[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (!showingForm_)
                controller_.form().realNames[i] = text;
        });
        // Enter walks down the real-name boxes; in the last one it connects.
        connect(txtRazidiName[i], &QLineEdit::returnPressed, this, [this, i] {
            // Enter walks from trading name to real name 1, 2, 3 and then "Send Data"; Enter there
            // presses Connect.
            if (i < 3)
                txtRazidiName[i + 1]->setFocus();
            else
                cmdConnect->click();
        });
    }
    connect(txtTradingName, &QLineEdit::returnPressed, this, [this] { txtRazidiName[0]->setFocus(); });

    // Every button goes straight to the controller; this window only shows and mirrors.
    connect(cmdConnect, &QPushButton::clicked, &controller_, &LoginController::cmdConnect_Click);
    connect(cmdExit, &QPushButton::clicked, &controller_, &LoginController::cmdExit_Click);
    connect(cmdORBDemo, &QPushButton::clicked, &controller_, &LoginController::cmdORBDemo_Click);
    connect(cmdSiteConnect, &QPushButton::clicked, &controller_, &LoginController::cmdSiteConnect_Click);
    // activated fires only on the trader's choice, never on showDemoList's own setCurrentIndex, so
    // refilling the list starts no demo login.
    connect(cmbORBDemo, &QComboBox::activated, &controller_, &LoginController::cmbORBDemo_Click);
}

void frmRazidiLogin::showForm()
{
    const LoginForm& form = controller_.form();
    // Raised for the whole copy so the textChanged signals each setText sends are not written back
    // into the form.
    showingForm_ = true;
    // The combo is compared on its edit text by hand, as setTextIfChanged takes only line edits.
    if (cmbIP->currentText() != form.host)
        cmbIP->setEditText(form.host);
    setTextIfChanged(txtPortNum, form.port);
    setTextIfChanged(txtTradingName, form.tradingName);
    setTextIfChanged(txtPassword, form.password);
    for (int i = 0; i < 4; ++i)
        setTextIfChanged(txtRazidiName[i], form.realNames[i]);
    showingForm_ = false;
}

// The typed address survives the refill; the blocker stops clear and addItems from sending
// editTextChanged, which would otherwise overwrite form.host.
void frmRazidiLogin::showIpList()
{
    const QString text = cmbIP->currentText();
    const QSignalBlocker blocker(cmbIP);
    cmbIP->clear();
    cmbIP->addItems(controller_.ipList());
    cmbIP->setEditText(text);
}

// Blocked, so clearing, refilling and selecting the first entry send no signals to the controller.
void frmRazidiLogin::showDemoList()
{
    const QSignalBlocker blocker(cmbORBDemo);
    cmbORBDemo->clear();
    cmbORBDemo->addItems(controller_.demoEntries());
    cmbORBDemo->setCurrentIndex(0);
}

// Replaces the controller's whole form, not just some fields: any box the given form leaves empty
// is emptied on screen.
void frmRazidiLogin::fillIn(const LoginForm& form)
{
    controller_.form() = form;
    showForm();
}

void frmRazidiLogin::pressConnect()
{
    cmdConnect->click();
}

// After showing, the window is raised above others and given focus so the trader can type at once.
void frmRazidiLogin::showLoginWindow(bool restore)
{
    if (restore)
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Accepting lets the window close; the controller's cmdExit_Click then ends the program through
// endProgram with exit code 0.
void frmRazidiLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    controller_.cmdExit_Click();
}

}  // namespace orb
