/*
 * Describes each simple lookup dialog as data and runs them all through one dialog class. A
 * LookupSpec gives the button and grid object names, the fixed size, the stored procedure and the
 * column layout. LookupDialog builds the same keyword, grid and Pilih layout from it and searches
 * by calling the procedure with the keyword as var_a. On a pick it hands the grid's current row to
 * the caller table under its metaObject() class name, which must match the L::staticMetaObject
 * name used at registration. The TfPilih classes differ only in their spec and object name.
 */
#include "lookups/lookups.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/callers.h"
#include "lookups/pilihsediaan.h"
#include "server/query.h"
#include "services/operation.h"
#include "widgets/stringgrid.h"

namespace lookup {

namespace {
// Key (hidden), "No." (30) and the name (220); auto-sized afterwards unless the lookup keeps its widths.
GridLayout nameGrid(const QString& key, const QString& caption, const QString& name, bool autoSize = true,
                    EmptyShape empty = EmptyShape::B) {
    // Column 0 has width 0, so the key is carried but not seen, and fixedCols 1 makes it the fixed
    // column. Only the number and name columns receive the autoSize flag.
    return {.columns = {{"", key, 0}, {"No.", kRecNo, 30, autoSize}, {caption, name, 220, autoSize}},
            .fixedCols = 1,
            .empty = empty};
}
}  // namespace

// The client size goes to setFixedSize, so these two numbers are the dialog's exact width and
// height.
const LookupSpec kJenis{.searchButton = "btnCari",
                        .pickButton = "btnPilih",
                        .client = {372, 442},
                        .procedure = "pilihJenis",
                        .layout = nameGrid("jenis_uuid", "JENIS", "jenis_nama")};

const LookupSpec kSatuan{.searchButton = "btnCari",
                         .pickButton = "btnPilih",
                         .client = {366, 475},
                         .procedure = "pilihSatuan",
                         .layout = nameGrid("satuan_uuid", "SATUAN", "satuan_nama")};

const LookupSpec kProgram{.searchButton = "btnCari",
                          .pickButton = "btnPilih",
                          .grid = "sgDataProgram",
                          .client = {446, 442},
                          .procedure = "pilihProgram",
                          .layout = nameGrid("program_uuid", "NAMA PROGRAM", "program_nama"),
                          .pickOnClose = true};

// Keeps the widths 0, 30 and 220, and sets column 0 to 0 on an empty result; calls the funding-source
// list's procedure, with the lookups' parameter name.
const LookupSpec kSumberDana{.searchButton = "btCari",
                             .pickButton = "btPilih",
                             .client = {274, 288},
                             .border = 5,
                             .procedure = "sumberdana_tampildata",
                             .layout = nameGrid("dana_uuid", "Sumber Dana", "dana_nama", false, EmptyShape::A),
                             .searchError = op::kGagalMengambil};

// PBF, Principal, Unit and SumberDana set searchError, so a failed search shows the fetch-failure
// text; Jenis, Satuan and Program keep the spec's default.
const LookupSpec kPBF{.searchButton = "btCari",
                      .pickButton = "btPilih",
                      .client = {478, 460},
                      .procedure = "pilihPBF",
                      .layout = nameGrid("pbf_uuid", "NAMA PBF", "pbf_nama"),
                      .searchError = op::kGagalMengambil};

const LookupSpec kPrincipal{.searchButton = "btCari",
                            .pickButton = "btPilih",
                            .client = {474, 459},
                            .procedure = "pilihPrincipal",
                            .layout = nameGrid("prcp_uuid", "NAMA PRINCIPAL", "prcp_nama"),
                            .searchError = op::kGagalMengambil};

// The fourth "Jenis" column is why this layout is spelled out instead of coming from nameGrid; the
// other settings match nameGrid's defaults.
const LookupSpec kUnit{.searchButton = "btnCari",
                       .pickButton = "btnPilih",
                       .client = {477, 442},
                       .procedure = "pilihUnit",
                       .layout = {.columns = {{"", "unit_uuid", 0},
                                              {"No.", kRecNo, 30, true},
                                              {"NAMA Unit", "unit_nama", 220, true},
                                              {"Jenis", "unit_jenis_formatted", 120, true}},
                                  .fixedCols = 1,
                                  .empty = EmptyShape::B},
                       .searchError = op::kGagalMengambil};

QStringList statements() {
    QStringList all;
    // Built from the same specs and the same callText call as statement(), so each entry is the
    // exact text a search sends; the sediaan picker's own statements are added last.
    for (const LookupSpec* s : {&kJenis, &kSatuan, &kProgram, &kSumberDana, &kPBF, &kPrincipal, &kUnit})
        all << callText(s->procedure, {QStringLiteral("var_a")});
    all << TfPilihSediaan::statements();
    return all;
}

}  // namespace lookup

LookupDialog::LookupDialog(const LookupSpec& spec, QWidget* parent) : PickerDialog(parent), spec_(spec) {
    auto* v = new QVBoxLayout(this);
    // Only kSumberDana sets a border (5); the other specs keep the default.
    v->setContentsMargins(spec.border, spec.border, spec.border, spec.border);
    v->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 2);
    edKeyword = new QLineEdit(this);
    edKeyword->setObjectName(QStringLiteral("edKeyword"));
    top->addWidget(edKeyword, 1);
    searchButton = new QPushButton(QStringLiteral("Cari Data"), this);
    searchButton->setObjectName(spec.searchButton);
    // With auto-default off on both buttons, neither becomes the default button when it takes
    // focus.
    searchButton->setAutoDefault(false);
    top->addWidget(searchButton);
    v->addLayout(top);
    grid = new StringGrid(this);
    grid->setObjectName(spec.grid);
    grid->setUserResizable(false);
    v->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->addStretch(1);
    pickButton = new QPushButton(QStringLiteral("Pilih"), this);
    pickButton->setObjectName(spec.pickButton);
    pickButton->setAutoDefault(false);
    bottom->addWidget(pickButton);
    v->addLayout(bottom);
    // Fixed size: the layout fits into the spec's client size, and the user cannot resize the
    // dialog.
    setFixedSize(spec.client);
    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(pickButton, &QPushButton::clicked, this, [this] { pick(); });
    // Double-click picks in every lookup.
    connect(grid, &StringGrid::dblClick, this, [this] { pick(); });
}

QString LookupDialog::statement() const {
    return callText(spec_.procedure, {QStringLiteral("var_a")});
}

void LookupDialog::search() {
    op::run(
        op::kConnectSistem,
        [&](Query& q) {
            // The keyword is bound as var_a, the one parameter that statement() places in the
            // call.
            op::prepare(q, statement(), {{QStringLiteral("var_a"), edKeyword->text()}});
            q.open();
            fillGrid(grid, q, spec_.layout);
        },
        spec_.searchError);
}

void LookupDialog::writeCurrentRow() {
    // written_ is set before the write, so a later done or closeEvent does not write again, even
    // for a pickOnClose lookup.
    written_ = true;
    // An empty grid still writes: PickedRow gives empty cells, so the caller receives blanks. An
    // unregistered pemanggil writes nothing.
    lookup::writeBack(QString::fromLatin1(metaObject()->className()), pemanggil, lookup::PickedRow(grid, grid->row()));
}

void LookupDialog::pick() {
    writeCurrentRow();
    // accept() goes through done(), which runs formClose; written_ is already true by then, so the
    // row is written only once.
    accept();
}

void LookupDialog::formClose() {
    if (spec_.pickOnClose && !written_) writeCurrentRow();
}

void LookupDialog::done(int r) {
    // QDialog::closeEvent calls reject and therefore done, so a close can reach formClose twice;
    // written_ keeps that to at most one write.
    formClose();
    QDialog::done(r);
}

void LookupDialog::closeEvent(QCloseEvent* e) {
    formClose();
    QDialog::closeEvent(e);
}

// Each subclass only binds a shared spec and an object name, so a change to a spec affects every
// instance of that lookup.
TfPilihJenis::TfPilihJenis(QWidget* parent) : LookupDialog(lookup::kJenis, parent) {
    setObjectName(QStringLiteral("fPilihJenis"));
}
TfPilihSatuan::TfPilihSatuan(QWidget* parent) : LookupDialog(lookup::kSatuan, parent) {
    setObjectName(QStringLiteral("fPilihSatuan"));
}
TfPilihProgram::TfPilihProgram(QWidget* parent) : LookupDialog(lookup::kProgram, parent) {
    setObjectName(QStringLiteral("fPilihProgram"));
}
TfPilihSumberDana::TfPilihSumberDana(QWidget* parent) : LookupDialog(lookup::kSumberDana, parent) {
    setObjectName(QStringLiteral("fPilihSumberDana"));
}
TfPilihPBF::TfPilihPBF(QWidget* parent) : LookupDialog(lookup::kPBF, parent) {
    setObjectName(QStringLiteral("fPilihPBF"));
}
TfPilihPrincipal::TfPilihPrincipal(QWidget* parent) : LookupDialog(lookup::kPrincipal, parent) {
    setObjectName(QStringLiteral("fPilihPrincipal"));
}
TfPilihUnit::TfPilihUnit(QWidget* parent) : LookupDialog(lookup::kUnit, parent) {
    setObjectName(QStringLiteral("fPilihUnit"));
}
