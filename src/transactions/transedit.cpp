/*
 * The header dialog of a stock document, laid out and worded from its kind's table entry: unit,
 * counterpart with its choose button, date, SBBK number, note, "Simpan" and the operator.
 * pickCounterpart writes a chosen name into the row 2 label and its key, through counterpartKey,
 * into whichever of the four key members the kind's field names. "Simpan" checks the input, then
 * sends the kind's create or change statement according to jenis_transaksi, which must be "tambah"
 * or "ubah". trans_uuid and unit_uuid must also be set before it. After a successful save the
 * kind's current list refreshes and the dialog closes.
 */
#include "transactions/transedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "services/operation.h"
#include "services/session.h"
#include "server/query.h"
#include "transactions/translist.h"
#include "widgets/controls.h"
#include "widgets/dateedit.h"
#include "widgets/textlimit.h"

namespace {
// Minimum lengths count every character as typed, blanks included.
qsizetype characters(const QString& s) {
    // Counts code points, not UTF-16 units, so a character outside the basic plane counts once:
    // "a😀" is 2 here although its QString length is 3.
    return s.toUcs4().size();
}
}  // namespace

// The day as yyyy-MM-dd with the fixed time 01:01:01 appended, as var_tanggal receives it.
QString documentDateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 01:01:01");
}

TransEdit::TransEdit(const DocKind& kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    // mid(1) drops the first character of the kind's edit class name.
    setObjectName(kind.editClass.mid(1));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const Counterpart& cp = kind.counterpart;

    auto* g = new QGridLayout(this);
    g->setContentsMargins(24, 16, 16, 12);
    g->setHorizontalSpacing(0);
    g->setVerticalSpacing(8);
    // The left margin is 24, so with the default valuesLeft of 144 this column is 120 wide and
    // values begin at x = 144.
    g->setColumnMinimumWidth(0, kind.valuesLeft - 24);  // values start at valuesLeft
    g->setColumnStretch(1, 1);
    int row = 0;
    // The caption column is exactly as wide as the space before the values, so every value starts at
    // valuesLeft whatever the font; a caption too long for it wraps rather than pushing the values right.
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFixedWidth(kind.valuesLeft - 24);
        l->setWordWrap(true);
        g->addWidget(l, row, 0);
    };

    caption(kind.unitRowCaption);
    lbUnit = new QLabel(this);
    lbUnit->setObjectName(QStringLiteral("lbUnit"));
    g->addWidget(lbUnit, row++, 1, 1, 2);

    caption(cp.rowCaption);
    lbCounterpart = new QLabel(this);
    lbCounterpart->setObjectName(cp.label);
    g->addWidget(lbCounterpart, row, 1);
    btPilih = flatButton(cp.chooseButton, QStringLiteral("Pilih Data"), this);
    g->addWidget(btPilih, row++, 2, Qt::AlignRight);

    caption(QStringLiteral("Tanggal Transaksi"));
    esdTanggalTransaksi = dateEdit(QStringLiteral("esdTanggalTransaksi"), this);
    g->addWidget(esdTanggalTransaksi, row++, 1, 1, 2, Qt::AlignLeft);

    caption(QStringLiteral("Nomor SBBK"));
    edSBBK = new QLineEdit(this);
    edSBBK->setObjectName(QStringLiteral("edSBBK"));
    edSBBK->setFixedWidth(209);
    textlimit::limit(edSBBK, textlimit::kNumber);
    g->addWidget(edSBBK, row++, 1, 1, 2, Qt::AlignLeft);

    caption(QStringLiteral("Keterangan"));
    edKeterangan = new QLineEdit(this);
    edKeterangan->setObjectName(QStringLiteral("edKeterangan"));
    edKeterangan->setFixedWidth(209);
    textlimit::limit(edKeterangan, textlimit::kNote);
    g->addWidget(edKeterangan, row++, 1, 1, 2, Qt::AlignLeft);

    btSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btSimpan->setObjectName(QStringLiteral("btSimpan"));
    btSimpan->setAutoDefault(false);
    g->addWidget(btSimpan, row++, 1, 1, 2, Qt::AlignLeft);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    g->addWidget(bevel, row++, 0, 1, 3);

    caption(QStringLiteral("Operator"));
    lbUser = new QLabel(this);
    lbUser->setObjectName(QStringLiteral("lbUser"));
    g->addWidget(lbUser, row++, 1, 1, 2);
    // The empty row below the last one takes any extra height, keeping the rows packed at the top
    // when the dialog can be resized.
    g->setRowStretch(row, 1);

    // Only kinds marked resizable get a starting size; all others are fixed at clientSize (473 ×
    // 274 by default).
    if (kind.resizableEdit) {
        resize(kind.clientSize);
    } else {
        setFixedSize(kind.clientSize);
    }

    connect(btSimpan, &QPushButton::clicked, this, &TransEdit::btSimpanClick);
    connect(btPilih, &QPushButton::clicked, this, &TransEdit::chooseCounterpart);
    guardEscape(this);
}

// Returns a reference so pickCounterpart can assign through it. Any field not named here,
// "sumberdana_uuid" included, resolves to sumberdana_uuid.
QString& TransEdit::counterpartKey() {
    const QString& f = kind_.counterpart.field;
    if (f == QLatin1String("unit_pengirim_uuid")) return unit_pengirim_uuid;
    if (f == QLatin1String("unittujuan_uuid")) return unittujuan_uuid;
    if (f == QLatin1String("unit_uuid_pbf")) return unit_uuid_pbf;
    return sumberdana_uuid;
}

void TransEdit::pickCounterpart(const QString& name, const QString& key) {
    lbCounterpart->setText(name);
    counterpartKey() = key;
}

void TransEdit::chooseCounterpart() {
    if (kind_.openLookup) kind_.openLookup(this, kind_.counterpart.lookupCaption, kind_.counterpart.pemanggil);
}

void TransEdit::btSimpanClick() {
    // Checks run in a fixed order and stop at the first failure: counterpart, then SBBK, then
    // note, then date. Each failure gives its message and focus and sends nothing. An SBBK of "7"
    // (1 character) is refused.
    if (counterpartKey().isEmpty()) {
        msg::information(kind_.counterpart.pilihDulu);
        btPilih->setFocus();
        return;
    }
    if (characters(edSBBK->text()) < 2) {
        msg::information(QStringLiteral("Isikan dulu Nomor SBBK-nya!"));
        edSBBK->setFocus();
        return;
    }
    if (characters(edKeterangan->text()) < 2) {
        msg::information(QStringLiteral("Isikan dulu keterangan-nya!"));
        edKeterangan->setFocus();
        return;
    }
    // A typed date that does not exist is never sent as another day.
    if (!checkDate(esdTanggalTransaksi, QStringLiteral("Tanggal Transaksi"), msg::Kind::Information)) return;
    const bool tambah = jenis_transaksi == QLatin1String("tambah");
    // Any other mode returns silently, even after the checks have passed.
    if (!tambah && jenis_transaksi != QLatin1String("ubah")) return;
    const Session& m = session();
    const bool funding = kind_.counterpart.fundingSource;
    const bool ok = op::run(op::kConnectServer, [&](Query& q) {
        op::prepare(q, tambah ? docsql::create(kind_) : docsql::change(kind_));
        if (tambah) {
            q.paramByName(QStringLiteral("var_jenis")) = kind_.code;
            // The funding-source kinds send the fixed "-" where the others send their counterpart.
            q.paramByName(QStringLiteral("var_unit_tujuan")) = funding ? QStringLiteral("-") : counterpartKey();
        } else {
            // The change statement names this parameter var_unittujuan, while the create statement
            // names it var_unit_tujuan. Funding-source kinds send no unit target on change.
            if (!funding) q.paramByName(QStringLiteral("var_unittujuan")) = counterpartKey();
            q.paramByName(QStringLiteral("var_uuid")) = trans_uuid;
        }
        q.paramByName(QStringLiteral("var_unit")) = unit_uuid;
        // Funding-source kinds send sumberdana_uuid directly, in both modes.
        if (funding) q.paramByName(QStringLiteral("var_sumberdana")) = sumberdana_uuid;
        q.paramByName(QStringLiteral("var_tanggal")) = documentDateText(esdTanggalTransaksi->date());
        q.paramByName(QStringLiteral("var_no")) = edSBBK->text();
        q.paramByName(QStringLiteral("var_keterangan")) = edKeterangan->text();
        q.paramByName(QStringLiteral("var_admin")) = m.user_uuid;
        q.execSql();
        // Reached only if execSql returns without throwing.
        msg::information(tambah ? QStringLiteral("Berhasil manambahkan data!")
                                : QStringLiteral("Berhasil melakukan update data!"));
    });
    if (!ok) return;  // the dialog stays open with its input
    // The list beneath shows the saved header before this dialog closes.
    if (TransList* list = kind_.currentList()) list->btFilterClick();
    // Closes the dialog as accepted, only after the list has been refreshed.
    accept();
}
