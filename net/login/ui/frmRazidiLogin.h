// SPDX-License-Identifier: MIT
#pragma once

#include "net/login/LoginForm.h"

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orb {

class LoginController;

// The login window: the server's address and port, the trading name, the
// password and up to four team members' real names, with the demo and site
// shortcuts. Its boxes mirror the controller's form; the controller decides
// everything else.
class frmRazidiLogin final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmRazidiLogin)

public:
    explicit frmRazidiLogin(LoginController& controller, QWidget* parent = nullptr);

    // Fills the boxes, as the command line does before pressing Connect.
    void fillIn(const LoginForm& form);
    // As the trader clicking cmdConnect.
    void pressConnect();
    // Back after a refused login; restore also brings a minimised window
    // back to its normal size.
    void showLoginWindow(bool restore);

protected:
    // Closing the login window is its Cancel button.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectBoxes();
    void showForm();
    void showIpList();
    void showDemoList();

    LoginController& controller_;
    bool showingForm_ = false;  // the boxes are being written from the form

    QGroupBox* Frame3 = nullptr;
    QComboBox* cmbIP = nullptr;
    QLineEdit* txtPortNum = nullptr;
    QLineEdit* txtTradingName = nullptr;
    QLineEdit* txtPassword = nullptr;
    std::array<QLineEdit*, 4> txtRazidiName{};
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdORBDemo = nullptr;
    QComboBox* cmbORBDemo = nullptr;
    QPushButton* cmdSiteConnect = nullptr;
};

}  // namespace orb
