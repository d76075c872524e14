/*
 * Builds the sediaan picker and runs its two searches. The caller identifier set before showing is
 * looked up in the TfPilihSediaan caller table. Its mode picks the catalogue or the unit-stock
 * procedure and the matching grid layout. The same identifier later tells writeBack where to copy
 * the current row. Key presses in the keyword box are intercepted, so Enter searches and Up and
 * Down move the grid's current row while focus stays in the box.
 */
#include "lookups/pilihsediaan.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "services/operation.h"
#include "services/session.h"
#include "server/query.h"
#include "widgets/stringgrid.h"

namespace {
// Fixed widths, nothing auto-sized; "No." and the hidden key stay put while the rest scrolls.
const GridLayout kCatalogue{.columns = {{"", "sed_uuid", 0},
                                        {"No.", kRecNo, 30},
                                        {"NAMA SEDIAAN", "sed_nama", 350},
                                        {"JENIS", "jenis_nama", 110},
                                        {"SATUAN", "satuan_nama", 110}},
                            .fixedCols = 2,
                            .empty = EmptyShape::C};

// Column positions matter here: registerStockCaller reads cells 2, 3, 4, 5, 6, 8, 9 and 12 by
// index. Inserting or reordering a column shifts what gets written into the caller. The zero-width
// columns are hidden but still hold their values for that write-back.
const GridLayout kStock{.columns = {{"", "sed_uuid", 0},
                                    {"No.", kRecNo, 30},
                                    {"NAMA SEDIAAN", "sed_nama", 270},
                                    {"BATCH", "sed_batch", 110},
                                    {"KADALUARSA", "ed_formatted", 90},
                                    {"HARGA @", "nilai_perolehan_formatted", 80},
                                    {"JUMLAH", "jumlah_stok_formatted", 80},
                                    {"HARGA TOTAL", "jumlah_nilai_stok", 90},
                                    {"SUMBER DANA", "dana_nama", 170},
                                    {"", "sed_sumberdana", 0},
                                    {"", "jumlah_stok", 0},
                                    {"", "nilai_perolehan", 0},
                                    {"", "satuan_nama", 0}},
                        .fixedCols = 2,
                        .empty = EmptyShape::C,
                        // a stock row is one balance: sediaan, batch, expiry, funding source and value
                        .keySources = {"sed_uuid", "sed_batch", "ed_formatted", "sed_sumberdana", "nilai_perolehan"}};
}  // namespace

// Any mode other than Stock gets the catalogue layout, including an unexpected int cast from a
// caller's registered mode.
const GridLayout& TfPilihSediaan::layoutFor(SediaanMode mode) {
    return mode == SediaanMode::Stock ? kStock : kCatalogue;
}

// The outer layout has no margins or spacing. The keyword row and the Pilih row each keep a
// 2-pixel margin, and the grid takes all the stretch between them.
TfPilihSediaan::TfPilihSediaan(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("fPilihSediaan"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 2);
    edKeyword = new QLineEdit(this);
    edKeyword->setObjectName(QStringLiteral("edKeyword"));
    // The dialog filters the keyword box's key events itself in eventFilter, so Enter and the
    // arrow keys can be handled before the line edit sees them.
    edKeyword->installEventFilter(this);
    top->addWidget(edKeyword, 1);
    btCari = new QPushButton(QStringLiteral("Cari Data"), this);
    btCari->setObjectName(QStringLiteral("btCari"));
    // With auto-default off, Enter in the dialog is not turned into a button click. eventFilter
    // does the Enter handling instead.
    btCari->setAutoDefault(false);
    top->addWidget(btCari);
    v->addLayout(top);
    sgData = new StringGrid(this);
    sgData->setObjectName(QStringLiteral("sgData"));
    sgData->setUserResizable(true);
    v->addWidget(sgData, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->addStretch(1);
    btPilih = new QPushButton(QStringLiteral("Pilih"), this);
    btPilih->setObjectName(QStringLiteral("btPilih"));
    btPilih->setAutoDefault(false);
    bottom->addWidget(btPilih);
    v->addLayout(bottom);
    // This is the starting size only; lookup::show fixes the dialog at whatever size it has when
    // shown.
    resize(966, 549);
    connect(btCari, &QPushButton::clicked, this, &TfPilihSediaan::btCariClick);
    connect(btPilih, &QPushButton::clicked, this, &TfPilihSediaan::btPilihClick);
    connect(sgData, &StringGrid::dblClick, this, &TfPilihSediaan::sgDataDblClick);
}

void TfPilihSediaan::btCariClick() {
    // All the work happens inside the lambda passed to op::run with kConnectSistem, which supplies
    // the Query used for the call.
    op::run(op::kConnectSistem, [&](Query& q) {
        const lookup::CallerRow* caller = lookup::findCaller(QStringLiteral("TfPilihSediaan"), pemanggil);
        if (!caller) return;  // not a caller of this lookup: no call, grid and title stay
        // caller->mode is the int stored at registration: 1 from registerCatalogueCaller, 2 from
        // registerStockCaller.
        const auto mode = SediaanMode(caller->mode);
        if (mode == SediaanMode::Stock) {
            // Stock mode passes the session's user_unit as var_unit ahead of the keyword, so the
            // search covers only the login unit's stock.
            op::prepare(q, kStockCall,
                        {{QStringLiteral("var_unit"), session().user_unit},
                         {QStringLiteral("var_a"), edKeyword->text()}});
        } else {
            op::prepare(q, kCatalogueCall, {{QStringLiteral("var_a"), edKeyword->text()}});
        }
        q.open();
        // n is the number of records put in the grid, and it drives both the widening below and
        // the title. For example, BATCH is 110 wide; a batch text measuring 105 gives 113 > 110,
        // so the column becomes 120. Hidden columns are skipped by the w > 0 test.
        const int n = fillGrid(sgData, q, layoutFor(mode));
        // The fixed widths are the least a column gets: a name or amount too long for its column (with the
        // cell's margins of 4 pixels either side) widens it as auto-sizing would, rather than being cut short.
        if (n > 0)
            for (int c = 0; c < sgData->colCount(); ++c)
                if (const int w = sgData->colWidth(c), text = sgData->measureColumn(c); w > 0 && text + 8 > w)
                    sgData->setColWidth(c, text + 15);
        // With no matches the title reads "Pilih Data Sediaan | Jumlah data 0 ", trailing space
        // included.
        setWindowTitle(countTitle(n));
    });
}

// The write uses the same caller identifier as the search and the grid's current row. accept()
// then closes the dialog.
void TfPilihSediaan::btPilihClick() {
    lookup::writeBack(QStringLiteral("TfPilihSediaan"), pemanggil, lookup::PickedRow(sgData, sgData->row()));
    accept();
}

// Every key other than Return or Enter returns false, so eventFilter passes it on to the line
// edit.
bool TfPilihSediaan::edKeywordKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    btCariClick();
    return true;
}

// Row 0 is the header, so records occupy rows 1 to rowCount()-1. Up at row 1 or Down at the last
// row is consumed without moving, so the caret never moves on those keys either.
bool TfPilihSediaan::edKeywordKeyDown(int key) {
    const int r = sgData->row();
    if (key == Qt::Key_Up) {
        if (r > 1) sgData->setRow(r - 1);  // never onto the header row
        return true;
    }
    if (key == Qt::Key_Down) {
        if (r < sgData->rowCount() - 1) sgData->setRow(r + 1);
        return true;
    }
    return false;
}

// Only key presses on the keyword box are examined. The two handlers cover disjoint keys, so their
// order does not change the result. Everything else goes to the base filter.
bool TfPilihSediaan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edKeyword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (edKeywordKeyDown(key) || edKeywordKeyPress(key)) return true;
    }
    return PickerDialog::eventFilter(watched, event);
}
