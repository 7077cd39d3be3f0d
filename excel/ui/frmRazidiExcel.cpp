// SPDX-License-Identifier: MIT
#include "excel/ui/frmRazidiExcel.h"

#include "common/Prompt.h"
#include "excel/link/SheetLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orb {

using namespace sheet;

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QComboBox* list(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // Sheet entries carry the workbook's name: let them be read whole.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list stays at least 24 characters wide even while it is empty.
    c->setMinimumContentsLength(24);
    return c;
}

// The labelled pair of sheet lists and the OK and Cancel buttons of one way.
void addSheetRows(QGridLayout& grid, int row, QComboBox* market, QComboBox* history, QPushButton* ok,
                  QPushButton* cancel)
{
    // Uses rows row to row+2: the market pair, the history pair, then the buttons spanning both
    // columns, pushed to the right by the stretch.
    QWidget* parent = grid.parentWidget();
    grid.addWidget(new QLabel(QStringLiteral("Market Data Sheet"), parent), row, 0);
    grid.addWidget(market, row, 1);
    grid.addWidget(new QLabel(QStringLiteral("Trading History Sheet"), parent), row + 1, 0);
    grid.addWidget(history, row + 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid.addLayout(buttons, row + 2, 0, 1, 2);
}

}  // namespace

frmRazidiExcel::frmRazidiExcel(SheetLink& link, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , link_(link)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmRazidiExcel"));
    setWindowTitle(QStringLiteral("ORB Razidi Excel Link"));
    buildLayout();
    connect(cmdFindExcel, &QPushButton::clicked, this, &frmRazidiExcel::cmdFindExcel_Click);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmRazidiExcel::cmdAddNew_Click);
    // activated fires only on a user's choice, not on setCurrentIndex, so showBooks calls
    // cmbBooks_Click itself.
    connect(cmbBooks, &QComboBox::activated, this, &frmRazidiExcel::cmbBooks_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmRazidiExcel::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRazidiExcel::cmdCancel_Click);
    connect(cmdFindExcel1, &QPushButton::clicked, this, &frmRazidiExcel::cmdFindExcel1_Click);
    connect(cmdOK1, &QPushButton::clicked, this, &frmRazidiExcel::cmdOK1_Click);
    // Both Cancel buttons share one handler, which clears the choice before rejecting.
    connect(cmdCancel1, &QPushButton::clicked, this, &frmRazidiExcel::cmdCancel_Click);
}

void frmRazidiExcel::buildLayout()
{
    Frame2 = new QGroupBox(QStringLiteral("Locate Calc Sheets"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* first = new QGridLayout(Frame2);
    cmdFindExcel = button(Frame2, "cmdFindExcel", QStringLiteral("Find Calc Workbooks"));
    cmbBooks = list(Frame2, "cmbBooks");
    cmbSheets = list(Frame2, "cmbSheets");
    cmbHist = list(Frame2, "cmbHist");
    cmdAddNew = button(Frame2, "cmdAddNew", QStringLiteral("Add New Calc Workbook"));
    // Stays off until a lookup has answered with a non-empty label; see setLooking.
    cmdAddNew->setEnabled(false);
    cmdOK = button(Frame2, "cmdOK", QStringLiteral("OK"));
    cmdCancel = button(Frame2, "cmdCancel", QStringLiteral("Cancel"));
    first->addWidget(cmdFindExcel, 0, 0);
    first->addWidget(cmbBooks, 0, 1);
    first->addWidget(cmdAddNew, 1, 1);
    addSheetRows(*first, 2, cmbSheets, cmbHist, cmdOK, cmdCancel);

    Frame1 = new QGroupBox(QStringLiteral("If the Calc sheets do not appear above, try locating them here"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Enabled by the first press of Find Calc Workbooks, so the fallback is offered only after the
    // first way was tried.
    Frame1->setEnabled(false);
    auto* second = new QGridLayout(Frame1);
    cmdFindExcel1 = button(Frame1, "cmdFindExcel1", QStringLiteral("Locate Calc"));
    cmbSheets1 = list(Frame1, "cmbSheets1");
    cmbHist1 = list(Frame1, "cmbHist1");
    cmdOK1 = button(Frame1, "cmdOK1", QStringLiteral("OK"));
    cmdCancel1 = button(Frame1, "cmdCancel1", QStringLiteral("Cancel"));
    second->addWidget(cmdFindExcel1, 0, 0);
    addSheetRows(*second, 1, cmbSheets1, cmbHist1, cmdOK1, cmdCancel1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Frame2);
    column->addWidget(Frame1);
    // A fixed size makes the dialog grow and shrink with its lists as they fill with long entries.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRazidiExcel::cleanUp()
{
    // Only the choice is reset; the lists and catalogues keep what the last lookup found.
    choice_.reset();
}

void frmRazidiExcel::setLooking(bool looking)
{
    // While a lookup is pending, each button that starts one is off, so answers cannot overlap
    // from this dialog.
    cmdFindExcel->setEnabled(!looking);
    cmdFindExcel1->setEnabled(!looking);
    // Adding a workbook also needs the label of the last answered lookup; an empty label, as after
    // a failed one, keeps it off.
    cmdAddNew->setEnabled(!looking && !books_.label.isEmpty());
}

void frmRazidiExcel::cmdFindExcel_Click()
{
    Frame1->setEnabled(true);
    setLooking(true);
    // The answer may come after the dialog is gone; the QPointer is null then and the answer is
    // dropped.
    link_.findWorkbooks([self = QPointer(this)](const SheetResult<CatalogueInstance>& found) {
        if (self)
            self->showBooks(found, false);
    });
}

void frmRazidiExcel::cmdAddNew_Click()
{
    setLooking(true);
    link_.addWorkbook([self = QPointer(this)](const SheetResult<CatalogueInstance>& found) {
        if (self)
            self->showBooks(found, true);
    });
}

void frmRazidiExcel::showBooks(const SheetResult<CatalogueInstance>& found, bool selectLast)
{
    // All three lists are emptied first, so a failed answer leaves nothing stale to choose.
    cmbBooks->clear();
    cmbSheets->clear();
    cmbHist->clear();
    // On failure books_ becomes empty, which also disables Add New in setLooking.
    books_ = found ? found.value() : CatalogueInstance{};
    setLooking(false);
    if (!found)
        return;  // Calc did not answer; the link has said what to do
    if (books_.books.empty()) {
        prompter_.tell(QStringLiteral("No workbooks are loaded into Calc"), PromptIcon::Critical);
        return;
    }
    for (const CatalogueBook& book : books_.books)
        cmbBooks->addItem(book.name);
    // For example, three books select index 2 when selectLast is set, otherwise index 0.
    const int chosen = selectLast ? cmbBooks->count() - 1 : 0;
    cmbBooks->setCurrentIndex(chosen);
    cmbBooks_Click(chosen);
}

void frmRazidiExcel::cmbBooks_Click(int index)
{
    cmbSheets->clear();
    cmbHist->clear();
    // Guards against -1 from an emptied list and against an index beyond the stored books.
    if (index < 0 || static_cast<std::size_t>(index) >= books_.books.size())
        return;
    const QStringList& sheets = books_.books[static_cast<std::size_t>(index)].sheets;
    // Both lists offer the same sheets; twoDifferentSheets later refuses a pair naming one sheet
    // twice.
    cmbSheets->addItems(sheets);
    cmbHist->addItems(sheets);
}

bool frmRazidiExcel::twoDifferentSheets(const QString& market, const QString& history)
{
    if (market != history)
        return true;
    prompter_.tell(QStringLiteral("The market data and history must be saved in two different sheets"));
    return false;
}

void frmRazidiExcel::cmdOK_Click()
{
    // With any list empty, OK does nothing and says nothing.
    if (cmbBooks->currentIndex() < 0 || cmbSheets->currentIndex() < 0 || cmbHist->currentIndex() < 0)
        return;
    if (!twoDifferentSheets(cmbSheets->currentText(), cmbHist->currentText()))
        return;
    // The choice uses the texts shown in the lists, not entries of a catalogue.
    choice_ = LinkChoice{0, cmbBooks->currentText(), cmbSheets->currentText(), cmbHist->currentText()};
    // accept() emits accepted, on which the menu entry links this choice.
    accept();
}

void frmRazidiExcel::cmdFindExcel1_Click()
{
    setLooking(true);
    link_.locateAll([self = QPointer(this)](Catalogue all) {
        if (!self)
            return;
        self->setLooking(false);
        // Kept so cmdOK1_Click can map each entry's number, stored as item data, back to its
        // sheet.
        self->everywhere_ = std::move(all);
        self->cmbSheets1->clear();
        self->cmbHist1->clear();
        // A catalogue with no sheets at all is reported as Calc not being found.
        const std::vector<SheetEntry> entries = sheetEntries(self->everywhere_);
        if (entries.empty()) {
            self->prompter_.tell(QStringLiteral("Unable to locate Calc"), PromptIcon::Critical);
            return;
        }
        for (const SheetEntry& e : entries) {
            self->cmbSheets1->addItem(e.text, e.number);
            self->cmbHist1->addItem(e.text, e.number);
        }
    });
}

void frmRazidiExcel::cmdOK1_Click()
{
    // Each list's item data is the entry number set in cmdFindExcel1_Click.
    const auto market = sheetByNumber(everywhere_, cmbSheets1->currentData().toInt());
    const auto history = sheetByNumber(everywhere_, cmbHist1->currentData().toInt());
    if (!market || !history || !twoDifferentSheets(cmbSheets1->currentText(), cmbHist1->currentText()))
        return;
    // One link writes one workbook: both sheets must be in it.
    if (market->instance != history->instance || market->book != history->book) {
        // For example, market in workbook A and history in workbook B of the same Calc are
        // refused, as are same-named workbooks in two Calcs.
        prompter_.tell(QStringLiteral("The market data and history sheets must be in the same workbook"));
        return;
    }
    choice_ = LinkChoice{market->instance, market->book, market->sheet, history->sheet};
    accept();
}

void frmRazidiExcel::cmdCancel_Click()
{
    choice_.reset();
    // reject() does not emit accepted, so nothing is linked.
    reject();
}

}  // namespace orb
