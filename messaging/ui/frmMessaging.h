// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orb {

class MarketConnection;
class MessagingModel;
class Prompter;
class classLocale;
struct ClientState;

// "Messaging": messages between traders and the instructor's forecast
// questions, shown from the state's messaging model; its buttons act
// through the model. Closing only hides it.
class frmMessaging final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMessaging)

public:
    // openCalculator: the "&Calculator" menu entry.
    frmMessaging(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale,
                 std::function<void()> openCalculator, QWidget* parent = nullptr);

    // After a batch of messages: shows what changed and what the server
    // asked of the window (show, hide, minimise).
    void refresh();
    // The messaging menu entry: shown only while messaging is on.
    void mnuMessaging_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMessages(QWidget* central);
    void buildBottom(QWidget* central);
    void wire();
    // Runs a trader's action on the model, then shows its effect.
    void act(const std::function<void(MessagingModel&)>& action);
    void showModel();

    ClientState& state_;
    MarketConnection& connection_;
    Prompter& prompter_;
    const classLocale& locale_;
    MessagingModel& model_;
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
    std::uint64_t shownLog_ = ~std::uint64_t{0};
    std::uint64_t shownRecipients_ = ~std::uint64_t{0};

    QTableWidget* Grid1 = nullptr;
    QLabel* lblMsgArrived = nullptr;
    QPushButton* btnAcceptMsg = nullptr;
    QPushButton* btnRejectMSG = nullptr;
    QLabel* lblMsgUpdate = nullptr;
    QLineEdit* txtForecast = nullptr;
    QPushButton* cmdSendForecast = nullptr;
    QGroupBox* frmBottom = nullptr;
    QTableWidget* GridNames = nullptr;
    QPushButton* cmdRequestList = nullptr;
    QPushButton* cmdClearSelected = nullptr;
    QPushButton* cmdClearText = nullptr;
    QPushButton* cmdSend = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblStatus = nullptr;
};

}  // namespace orb
