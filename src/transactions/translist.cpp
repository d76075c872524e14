/*
 * Builds and drives one document kind's transaction list page: a filter panel, the grid and a
 * button bar, all shaped by the DocKind the constructor receives. Filtering sends the session's
 * unit, the number and note texts, the date range and the status codes to the kind's list query
 * and refills the grid and the count label. Add and change open the kind's header dialog, and
 * change first reads the selected header into it. Delete and the status menu go through the status
 * service and then filter again, so the grid shows what the server holds afterwards.
 */
#include "transactions/translist.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "server/query.h"
#include "services/operation.h"
#include "services/session.h"
#include "services/status.h"
#include "transactions/lines.h"
#include "transactions/transedit.h"
#include "transactions/cetak.h"
#include "widgets/gridexport.h"
#include "widgets/controls.h"
#include "widgets/dateedit.h"
#include "widgets/stringgrid.h"

// The builders must run in this order: the grid has to exist before buildButtonBar hands it to the
// export button, and btStatus has to exist before buildStatusMenu wires it. Creating the grid
// between the two panels puts it between them in the page layout, where stretch 1 gives it all
// spare height.
TransList::TransList(const DocKind& kind, QWidget* parent) : PageScreen(parent), kind_(kind) {
    // Drops the first character of the kind's list class name; for example, "XAbc" becomes "Abc".
    setObjectName(kind.listClass.mid(1));
    setWindowTitle(QString());
    buildFilterPanel();
    sgData = new StringGrid(page());
    sgData->setObjectName(QStringLiteral("sgData"));
    sgData->setUserResizable(kind.userResizableColumns);
    pageLayout()->addWidget(sgData, 1);
    buildButtonBar();
    buildStatusMenu();
}

void TransList::buildFilterPanel() {
    auto* panel = new QWidget(page());
    panel->setObjectName(QStringLiteral("pnlFilter"));
    panel->setFixedHeight(137);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(0);
    g->setColumnMinimumWidth(0, 82 - 8);  // inputs start 82 from the panel's left

    esdAwal = dateEdit(QStringLiteral("esdAwal"), panel);
    esdAkhir = dateEdit(QStringLiteral("esdAkhir"), panel);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(6);
    dates->addWidget(esdAwal);
    dates->addWidget(new QLabel(QStringLiteral("s/d"), panel));
    dates->addWidget(esdAkhir);
    dates->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Tanggal"), panel), 0, 0);
    g->addLayout(dates, 0, 1);

    // Their text before a command sets the starting values.
    edSBBK = new QLineEdit(QStringLiteral("test"), panel);
    edSBBK->setObjectName(QStringLiteral("edSBBK"));
    edSBBK->setFixedWidth(220);
    // The "x" buttons beside the number and note edits clear their edit and put the focus back in
    // it (btn1Click, btn2Click). They do not filter again.
    btn1 = flatButton(QStringLiteral("btn1"), QStringLiteral("x"), panel, 29);
    auto* nomor = new QHBoxLayout;
    nomor->setSpacing(2);
    nomor->addWidget(edSBBK);
    nomor->addWidget(btn1);
    nomor->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("No. SBBK"), panel), 1, 0);
    g->addLayout(nomor, 1, 1);

    edKeterangan = new QLineEdit(QStringLiteral("test"), panel);
    edKeterangan->setObjectName(QStringLiteral("edKeterangan"));
    edKeterangan->setFixedWidth(220);
    btn2 = flatButton(QStringLiteral("btn2"), QStringLiteral("x"), panel, 29);
    auto* ket = new QHBoxLayout;
    ket->setSpacing(2);
    ket->addWidget(edKeterangan);
    ket->addWidget(btn2);
    ket->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Keterangan"), panel), 2, 0);
    g->addLayout(ket, 2, 1);

    // Filtering runs only from this button or from runFilter. Editing a field or a date does not
    // refresh the grid.
    btFilter = flatButton(QStringLiteral("btFilter"), QStringLiteral("Filter"), panel, 68);
    g->addWidget(btFilter, 3, 1, Qt::AlignLeft);

    // The status boxes are never shown; a command ticks all three, so every list asks for all four codes.
    lbStatus = new QLabel(QStringLiteral("Status"), panel);
    chk1 = new QCheckBox(QStringLiteral("Draft"), panel);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk2 = new QCheckBox(QStringLiteral("Disetujui"), panel);
    chk2->setObjectName(QStringLiteral("chk2"));
    chk3 = new QCheckBox(QStringLiteral("Ditolak"), panel);
    chk3->setObjectName(QStringLiteral("chk3"));
    // These widgets are neither added to the grid layout nor shown. Only their checked state is
    // used, read by statusFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{lbStatus, chk1, chk2, chk3}) w->hide();
    // Column 1, which holds the inputs, takes all extra width, so the labels in column 0 keep
    // their minimum width.
    g->setColumnStretch(1, 1);
    pageLayout()->addWidget(panel);

    connect(btFilter, &QPushButton::clicked, this, &TransList::btFilterClick);
    connect(btn1, &QPushButton::clicked, this, &TransList::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TransList::btn2Click);
}

void TransList::buildButtonBar() {
    auto* bar = new QWidget(page());
    bar->setObjectName(QStringLiteral("pnlButton"));
    bar->setFixedHeight(31);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 2, 4, 2);
    h->setSpacing(0);
    btTambah = flatButton(QStringLiteral("btTambah"), QStringLiteral("Tambah"), bar, 68);
    btUbah = flatButton(QStringLiteral("btUbah"), QStringLiteral("Ubah"), bar, 68);
    btHapus = flatButton(QStringLiteral("btHapus"), QStringLiteral("Hapus"), bar, 68);
    btDetail = flatButton(QStringLiteral("btDetail"), QStringLiteral("Detail"), bar, 92);
    btStatus = flatButton(QStringLiteral("btStatus"), QStringLiteral("Ubah Status"), bar, 92);
    btCetak = flatButton(QStringLiteral("btCetak"), QStringLiteral("Cetak"), bar, 68);
    h->addWidget(btTambah);
    h->addWidget(btUbah);
    h->addWidget(btHapus);
    h->addSpacing(24);
    h->addWidget(btDetail);
    h->addWidget(btStatus);
    h->addWidget(btCetak);
    // Connected here rather than with the other buttons below; the order of connects does not
    // affect behaviour.
    connect(btCetak, &QPushButton::clicked, this, &TransList::btCetakClick);
    h->addStretch(1);
    // Takes sgData, which is why the constructor creates the grid before this bar.
    btExport = gridexport::button(this, bar, sgData);
    h->addWidget(btExport);
    h->addSpacing(12);
    // fillGrid replaces this text with the count after each filter.
    lbJumlah = new QLabel(kCountInitial, bar);
    lbJumlah->setObjectName(QStringLiteral("lbJumlah"));
    lbJumlah->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(lbJumlah);
    pageLayout()->addWidget(bar);

    connect(btTambah, &QPushButton::clicked, this, &TransList::btTambahClick);
    connect(btUbah, &QPushButton::clicked, this, &TransList::btUbahClick);
    connect(btHapus, &QPushButton::clicked, this, &TransList::btHapusClick);
    connect(btDetail, &QPushButton::clicked, this, &TransList::btDetailClick);
    connect(btStatus, &QPushButton::clicked, this, &TransList::btStatusClick);
}

void TransList::buildStatusMenu() {
    pmUpdateStatus = new QMenu(this);
    pmUpdateStatus->setObjectName(QStringLiteral("pmUpdateStatus"));
    // The three actions send status codes through changeStatus: "Draft" sends 0, "Finish" sends 2
    // and "Ditolak" sends 3. No action in this menu sends code 1.
    Draft1 = pmUpdateStatus->addAction(QStringLiteral("Draft"));
    Draft1->setObjectName(QStringLiteral("Draft1"));
    Draft2 = pmUpdateStatus->addAction(QStringLiteral("Finish"));
    Draft2->setObjectName(QStringLiteral("Draft2"));
    // The separator is itself a QAction, stored under the name Ditolak2.
    Ditolak2 = pmUpdateStatus->addSeparator();
    Ditolak2->setObjectName(QStringLiteral("Ditolak2"));
    Ditolak1 = pmUpdateStatus->addAction(QStringLiteral("Ditolak"));
    Ditolak1->setObjectName(QStringLiteral("Ditolak1"));
    connect(Draft1, &QAction::triggered, this, &TransList::Draft1Click);
    connect(Draft2, &QAction::triggered, this, &TransList::Draft2Click);
    connect(Ditolak1, &QAction::triggered, this, &TransList::Ditolak1Click);

    // For kinds with statusContextMenu set, a right click on the status button also opens the
    // menu, at the click point mapped to screen coordinates. For other kinds the right click does
    // nothing. A left click always opens the menu at the cursor (btStatusClick).
    if (kind_.statusContextMenu) {
        btStatus->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(btStatus, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { pmUpdateStatus->popup(btStatus->mapToGlobal(at)); });
    } else {
        btStatus->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

void TransList::setStartingValues(const QString& startDateText) {
    // Clears the placeholder "test" text the edits were built with, so the first filter is not
    // narrowed by it.
    edSBBK->clear();
    edKeterangan->clear();
    // With all three ticked, statusFilter returns "0,1,2,3".
    chk1->setChecked(true);
    chk2->setChecked(true);
    chk3->setChecked(true);
    // "01/01/2024" reads the same day first and month first.
    esdAwal->setDate(QDate::fromString(startDateText, QStringLiteral("dd/MM/yyyy")));
    // The end date comes from the clock seam rather than the system clock directly, so it follows
    // whatever time that seam supplies.
    esdAkhir->setDateTime(clock_seam::now());
}

// Code 0 is always included, so drafts are listed whatever the boxes say. For example, only chk2
// ticked gives "0,2".
QString TransList::statusFilter() const {
    QString s = QStringLiteral("0");
    if (chk1->isChecked()) s += QStringLiteral(",1");
    if (chk2->isChecked()) s += QStringLiteral(",2");
    if (chk3->isChecked()) s += QStringLiteral(",3");
    return s;
}

QString TransList::selectedKey() const {
    return sgData->cell(0, sgData->row());
}
QString TransList::selectedNumber() const {
    // The number column is found by name in the kind's grid layout, so kinds whose columns are in
    // a different order still read trans_no.
    return sgData->cell(kind_.grid.columnOf(QStringLiteral("trans_no")), sgData->row());
}

// Both dates are checked before any query, with warnings, and either invalid date stops the
// filter. The query is bound to the session's unit, so only the login unit's documents are listed.
// Dates are sent as yyyy-MM-dd whatever the edits display. This method is also the refresh used by
// runFilter, by a delete and by a status change.
void TransList::btFilterClick() {
    if (!checkDate(esdAwal, QStringLiteral("Tanggal awal"), msg::Kind::Warning) ||
        !checkDate(esdAkhir, QStringLiteral("Tanggal akhir"), msg::Kind::Warning))
        return;
    const QString status = statusFilter();
    const Session& m = session();
    op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, docsql::list(kind_),
                    {{QStringLiteral("var_unit"), m.user_unit},
                     {QStringLiteral("var_nosbbk"), edSBBK->text()},
                     {QStringLiteral("var_keterangan"), edKeterangan->text()},
                     {QStringLiteral("var_dstart"), esdAwal->date().toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("var_dend"), esdAkhir->date().toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("var_status_trans"), status}});
        q.open();
        fillGrid(sgData, q, kind_.grid, lbJumlah);
    });
}

// The dialog is owned by the unique_ptr and is destroyed when this method returns, after
// modal::exec ends. trans_uuid stays empty for an add. counterpartKey resolves to whichever key
// field this kind uses, and it is cleared so the save starts with no counterpart. The date
// defaults to today by the clock seam.
void TransList::btTambahClick() {
    const Session& m = session();
    std::unique_ptr<TransEdit> d(kind_.newEdit(this));
    d->jenis_transaksi = QStringLiteral("tambah");
    d->setWindowTitle(QStringLiteral("Tambah Data Transaksi ") + kind_.name);
    d->unit_uuid = m.user_unit;
    d->counterpartKey().clear();
    d->lbUnit->setText(m.user_unit_nama);
    d->lbUser->setText(m.user_username);
    d->esdTanggalTransaksi->setDate(clock_seam::now().date());
    desktop::centre(d.get());
    modal::exec(d.get());
}

// The header is read by the key in column 0 of the current row. The counterpart key and name
// columns come from kind_.counterpart, so each kind reads its own counterpart. lbUser shows the
// current login user, not whoever entered the document.
void TransList::btUbahClick() {
    const Session& m = session();
    std::unique_ptr<TransEdit> d(kind_.newEdit(this));
    d->jenis_transaksi = QStringLiteral("ubah");
    d->setWindowTitle(QStringLiteral("Ubah Data Transaksi ") + kind_.name);
    const QString key = selectedKey();
    const bool found = op::readRecord(docsql::headerRead(kind_), {{QStringLiteral("var_uuid"), key}}, [&](Query& q) {
        // Every column is read before the dialog is touched, so a bad value leaves nothing half filled.
        const QString unit = q.fieldByName(QStringLiteral("trans_unit")).asString();
        const QString counterpart = q.fieldByName(kind_.counterpart.headerColumn).asString();
        const QString unitNama = q.fieldByName(QStringLiteral("unit_nama")).asString();
        const QString counterpartNama = q.fieldByName(kind_.counterpart.headerNameColumn).asString();
        const QString nomor = q.fieldByName(QStringLiteral("trans_no")).asString();
        const QString keterangan = q.fieldByName(QStringLiteral("trans_keterangan")).asString();
        const QDateTime tanggal = q.fieldByName(QStringLiteral("trans_date_formatted")).asDateTime();
        d->trans_uuid = key;
        d->unit_uuid = unit;
        d->counterpartKey() = counterpart;
        d->lbUnit->setText(unitNama);
        d->lbCounterpart->setText(counterpartNama);
        d->edSBBK->setText(nomor);
        d->edKeterangan->setText(keterangan);
        d->esdTanggalTransaksi->setDate(tanggal.date());
        d->lbUser->setText(m.user_username);
    });
    // When no record was read, the dialog is never shown and is destroyed on return.
    if (!found) return;
    desktop::centre(d.get());
    modal::exec(d.get());
}

void TransList::btCetakClick() {
    // A grid with fewer than two rows is treated as holding no document.
    if (sgData->rowCount() < 2) {
        msg::information(QStringLiteral("Tidak ada data yang bisa dicetak!"));
        return;
    }
    cetak::print(this, selectedKey());
}

void TransList::btHapusClick() {
    if (sgData->rowCount() < 2) {
        msg::information(QStringLiteral("Tidak ada data yang bisa dihapus!"));
        return;
    }
    const Session& m = session();
    const QString key = selectedKey();
    // The key and number are taken before any message box opens. The number is used only in the
    // confirmation text.
    const QString number = selectedNumber();
    // A read that fails has shown its warning and left no status behind: nothing is deleted.
    if (!status::trans_master_cekstatus(key)) return;
    // Only a document whose status code is "0" can be deleted. Any other code stops here with a
    // message.
    if (status::TransMaster_Status() != QLatin1String("0")) {
        msg::information(QStringLiteral("Data hanya bisa dihapus ketika masih berstatus DRAFT!"));
        return;
    }
    if (!msg::confirm(QStringLiteral("Hapus data transaksi dengan Nomor : ") + number +
                      QStringLiteral(" ?\r\rCatatan : \r- Data sediaan didalamnya juga akan terhapus\r- Data akan "
                                     "dihapus permanen!")))
        return;
    const bool ok = op::run(
        op::kConnectSistem,
        [&](Query& q) {
            // The deleting user's uuid is sent along with the key.
            op::prepare(q, docsql::kHapus,
                        {{QStringLiteral("var_uuid"), key}, {QStringLiteral("var_admin"), m.user_uuid}});
            q.execSql();
            msg::information(QStringLiteral("Data berhasil dihapus!"));
        },
        op::kGagalMenghapus);
    // The grid is refreshed only when op::run reports success. After a failed delete the grid
    // stays as it was.
    if (ok) btFilterClick();
}

void TransList::btDetailClick() {
    openDetail(*this);
}

void TransList::btStatusClick() {
    // Opens at the mouse position, not anchored to the button.
    pmUpdateStatus->popup(QCursor::pos());
}

void TransList::btn1Click() {
    edSBBK->clear();
    edSBBK->setFocus();
}

void TransList::btn2Click() {
    edKeterangan->clear();
    edKeterangan->setFocus();
}

// Acts on the document in the grid's current row. Declining the confirmation changes nothing and
// does not refresh.
void TransList::changeStatus(const QString& confirmation, const QString& code) {
    if (!msg::confirm(confirmation)) return;
    const Session& m = session();
    status::trans_master_updatestatus(selectedKey(), code, m.user_uuid);
    // Refreshed whether or not the change went through, so the grid shows what the server holds.
    btFilterClick();
}

void TransList::Draft1Click() {
    changeStatus(QStringLiteral("Ubah status transaksi menjadi DRAFT?"), QStringLiteral("0"));
}
// The menu caption says "Finish", but the confirmation and code 2 match the "Disetujui" status
// box.
void TransList::Draft2Click() {
    changeStatus(QStringLiteral("Ubah status transaksi menjadi DISETUJUI?"), QStringLiteral("2"));
}
void TransList::Ditolak1Click() {
    changeStatus(QStringLiteral("Ubah status transaksi menjadi DITOLAK?"), QStringLiteral("3"));
}
