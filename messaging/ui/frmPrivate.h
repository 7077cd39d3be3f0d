// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orb {

class MarketConnection;
class PrivateTradeModel;
class Prompter;
class classLocale;
struct ClientState;

// "Private Trade": proposes an off-market trade (upper frame) or answers
// one the server forwarded (lower frame), shown from the state's
// private-trade model. Closing only hides it.
class frmPrivate final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPrivate)

public:
    frmPrivate(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale,
               QWidget* parent = nullptr);

    // After a batch of messages, and after the trading window prepared a
    // proposal: shows what changed and what was asked of the window.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildProposal(QWidget* central);
    void buildAnswer(QWidget* central);
    void wire();
    void act(const std::function<void(PrivateTradeModel&)>& action);
    void boxesEdited();
    void showModel();

    ClientState& state_;
    MarketConnection& connection_;
    Prompter& prompter_;
    const classLocale& locale_;
    PrivateTradeModel& model_;
    std::uint64_t shownRevision_ = ~std::uint64_t{0};

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtSno = nullptr;
    QLineEdit* txtPrice = nullptr;
    QLineEdit* txtQty = nullptr;
    QRadioButton* oBuy = nullptr;
    QRadioButton* oSell = nullptr;
    QPushButton* cmdSubmit = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblTradeMessage = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdReject = nullptr;
    QTableWidget* GridNames = nullptr;
};

}  // namespace orb
