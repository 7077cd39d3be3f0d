// SPDX-License-Identifier: MIT
#pragma once

#include "excel/SheetResult.h"
#include "excel/link/SheetCatalogue.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace orb {

class Prompter;
class SheetLink;

// The link dialog: two ways to choose the market-data and history sheets.
// The first asks the Calc at the first endpoint for its workbooks (and
// offers to start it); the second lists "[workbook]sheet" for every Calc
// the client reaches. Every look runs on the link's worker, so the dialog
// stays responsive and trading goes on while Calc answers. OK leaves the
// choice in choice(); Cancel leaves none.
class frmRazidiExcel final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmRazidiExcel)

public:
    frmRazidiExcel(SheetLink& link, Prompter& prompter, QWidget* parent = nullptr);

    const std::optional<sheet::LinkChoice>& choice() const { return choice_; }
    // Empties the choice before the dialog is shown again.
    void cleanUp();

private:
    void buildLayout();
    void cmdFindExcel_Click();
    void cmdAddNew_Click();
    void cmbBooks_Click(int index);
    void cmdOK_Click();
    void cmdFindExcel1_Click();
    void cmdOK1_Click();
    void cmdCancel_Click();
    // The workbooks of the first Calc, or nothing when it did not answer.
    void showBooks(const sheet::SheetResult<sheet::CatalogueInstance>& found, bool selectLast);
    // False, after saying so, when both lists name the same sheet.
    bool twoDifferentSheets(const QString& market, const QString& history);
    void setLooking(bool looking);

    SheetLink& link_;
    Prompter& prompter_;
    sheet::CatalogueInstance books_;
    sheet::Catalogue everywhere_;
    std::optional<sheet::LinkChoice> choice_;

    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdFindExcel = nullptr;
    QComboBox* cmbBooks = nullptr;
    QComboBox* cmbSheets = nullptr;
    QComboBox* cmbHist = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdFindExcel1 = nullptr;
    QComboBox* cmbSheets1 = nullptr;
    QComboBox* cmbHist1 = nullptr;
    QPushButton* cmdOK1 = nullptr;
    QPushButton* cmdCancel1 = nullptr;
};

}  // namespace orb
