/*
 * Runs the stock reports described by the reportSpecs() table, where each spec names a stored
 * procedure, its parameters, the grid columns and whether a period applies. The combo box picks a
 * spec by index, and the same index selects the filter page, so the table, ReportId's values and
 * the page order must stay aligned. btTampilkanClick() checks the inputs, binds the chosen
 * report's parameters by name, fills sgData and then sets the expiry colouring and the totals
 * line. Printing and export work from what the grid already holds. The file also holds the money
 * and quantity helpers the dashboard uses.
 */
#include "reports/laporan.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QTextDocument>

#include "lookups/pilihsediaan.h"
#include "server/query.h"
#include "server/statement.h"
#include "services/operation.h"
#include "services/session.h"
#include "widgets/controls.h"
#include "widgets/dateedit.h"
#include "widgets/gridexport.h"
#include "widgets/printing.h"
#include "widgets/stringgrid.h"

namespace {

// An auto-sized column; `most` caps the long names, so the report's figures stay in view at 1366 x 768.
GridColumn shown(const char* caption, const char* source, int width, int most = 0) {
    return {.caption = QString::fromUtf8(caption),
            .source = QString::fromLatin1(source),
            .width = width,
            .autoSize = true,
            .maxWidth = most};
}
// A column with no caption and zero width. It carries a key or a plain number for the key list or
// totalsText(), while the user sees the formatted *_teks column.
GridColumn hidden(const char* source) {
    return {QString(), QString::fromLatin1(source), 0};
}

// Shown when Kartu Stok is run before a sediaan is chosen.
const QString kPilihSediaan = QStringLiteral("Pilih sediaan terlebih dahulu!");
// The first status choice; btTampilkanClick() sends an empty var_status_ed for it, not this
// caption.
const QString kSemua = QStringLiteral("Semua");

// The plain-number columns of a result, summed over the grid's records.
template <class F>
qint64 sumColumn(const StringGrid* g, int col, F convert) {
    // Row 0 is the header, so records start at row 1. A col of -1 (a source not in the grid) sums
    // to 0, and convert turns each cell's text into a whole number, such as centsOf for money.
    qint64 total = 0;
    if (col < 0) return 0;
    for (int r = 1; r < g->rowCount(); ++r) total += convert(g->cell(col, r));
    return total;
}

}  // namespace

// The same call text serves reportStatements() and the actual run, so the statement list and what
// is sent come from one place.
QString ReportSpec::statement() const {
    return callText(procedure, params);
}

// Built once and returned by reference. The order is binding: choose() uses int(ReportId) as the
// combo index, and the constructor adds the filter pages in this same order, with an empty page
// for Mutasi.
const std::vector<ReportSpec>& reportSpecs() {
    static const std::vector<ReportSpec> t{
        {.id = ReportId::StokBatch,
         .name = QStringLiteral("Stok per Batch"),
         .procedure = QStringLiteral("laporan_stok_batch"),
         .params = {"var_unit", "var_keyword", "var_jenis", "var_sumberdana", "var_program", "var_status_ed",
                    "var_hari"},
         .grid = {.columns = {hidden("stok_uuid"), shown("No.", "#recno", 40), shown("Sediaan", "sediaan_nama", 220, 230),
                              shown("Jenis", "jenis_nama", 100, 110), shown("Satuan", "satuan_nama", 70),
                              shown("Batch", "stok_batch", 90), shown("Kedaluwarsa", "tanggal_expired", 90),
                              shown("Sumber Dana", "dana_nama", 110, 110), shown("Program", "program_nama", 110, 130),
                              shown("Jumlah", "jumlah_teks", 70), shown("Harga Perolehan", "harga_teks", 100),
                              shown("Nilai", "nilai_teks", 110), shown("Status ED", "status_ed", 90),
                              hidden("jumlah"), hidden("nilai")},
                  .keySources = {"stok_uuid"}}},
        {.id = ReportId::KartuStok,
         .name = QStringLiteral("Kartu Stok"),
         .procedure = QStringLiteral("laporan_kartu_stok"),
         .params = {"var_unit", "var_sediaan", "var_batch", "var_dstart", "var_dend"},
         .grid = {.columns = {hidden("baris"), shown("No.", "#recno", 40), shown("Tanggal", "tanggal", 80),
                              shown("Jenis", "jenis", 100), shown("Nomor Dokumen", "trans_no", 140),
                              shown("Unit / Supplier", "lawan", 180, 200), shown("Batch", "batch", 90),
                              shown("Kedaluwarsa", "tanggal_expired", 90), shown("Masuk", "masuk_teks", 70),
                              shown("Keluar", "keluar_teks", 70), shown("Saldo", "saldo_teks", 80), hidden("masuk"),
                              hidden("keluar"), hidden("saldo")}},
         .period = true},
        {.id = ReportId::Mutasi,
         .name = QStringLiteral("Mutasi Persediaan"),
         .procedure = QStringLiteral("laporan_mutasi"),
         .params = {"var_unit", "var_dstart", "var_dend"},
         .grid = {.columns = {hidden("sediaan_uuid"), shown("No.", "#recno", 40),
                              shown("Sediaan", "sediaan_nama", 220, 230), shown("Satuan", "satuan_nama", 70),
                              shown("Saldo Awal", "awal_teks", 80), shown("Stok Awal", "stok_awal_teks", 70),
                              shown("Pengadaan", "pengadaan_teks", 70),
                              shown("Alokasi Masuk", "alokasi_masuk_teks", 80),
                              shown("Retur Masuk", "retur_masuk_teks", 70),
                              shown("Alokasi Keluar", "alokasi_keluar_teks", 80),
                              shown("Retur Keluar", "retur_keluar_teks", 70), shown("Saldo Akhir", "akhir_teks", 80),
                              shown("Saldo Awal (Rp)", "awal_rp_teks", 110), shown("Masuk (Rp)", "masuk_rp_teks", 110),
                              shown("Keluar (Rp)", "keluar_rp_teks", 110),
                              shown("Saldo Akhir (Rp)", "akhir_rp_teks", 110), hidden("awal_rp"), hidden("masuk_rp"),
                              hidden("keluar_rp"), hidden("akhir_rp")},
                  .keySources = {"sediaan_uuid"}},
         .period = true},
        {.id = ReportId::StokHabis,
         .name = QStringLiteral("Stok Habis"),
         .procedure = QStringLiteral("laporan_stok_habis"),
         .params = {"var_unit", "var_keyword"},
         .grid = {.columns = {hidden("sediaan_uuid"), shown("No.", "#recno", 40), shown("Sediaan", "sediaan_nama", 260),
                              shown("Jenis", "jenis_nama", 120), shown("Satuan", "satuan_nama", 90),
                              shown("Habis Sejak", "habis_sejak", 100), shown("Jumlah Batch", "batch", 90)},
                  .keySources = {"sediaan_uuid"}}},
    };
    return t;
}

// Gives each report's call text, one per spec, in table order.
QStringList reportStatements() {
    QStringList all;
    for (const ReportSpec& r : reportSpecs()) all << r.statement();
    return all;
}

// Picks the colour by the state's position in kExpiryStates. Text not in that list gets an invalid
// QColor, the same value the grid's background callback returns for every other column.
QColor expiryColour(const QString& state) {
    static const QColor colours[] = {QColor(0xf4, 0xc7, 0xc3), QColor(0xfc, 0xe0, 0xb2), QColor(0xff, 0xf4, 0xc2),
                                     QColor(0xd9, 0xea, 0xd3)};
    const qsizetype i = kExpiryStates.indexOf(state);
    return i < 0 ? QColor() : colours[i];
}

// Reads plain integer text: surrounding spaces are dropped, and non-numeric text gives 0.
qint64 quantityOf(const QString& plain) {
    return plain.trimmed().toLongLong();
}

// Splits on the dot and scales by hand instead of going through double, so the cents stay exact.
// For example, "-12.5" drops the sign, takes whole "12" and fraction "5" padded to "50", gives
// 1250 and then -1250. The sign is removed first because "-0.50" would otherwise read its whole
// part as 0 and lose the minus; "3" with no dot gives 300.
qint64 centsOf(const QString& plainDecimal) {
    const QString t = plainDecimal.trimmed();
    const bool negative = t.startsWith(u'-');
    const QString digits = negative ? t.mid(1) : t;
    const qsizetype dot = digits.indexOf(u'.');
    const QString whole = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    fraction = (fraction + QStringLiteral("00")).left(2);  // the server gives at most two places
    const qint64 cents = whole.toLongLong() * 100 + fraction.toLongLong();
    return negative ? -cents : cents;
}

// Formats whole quantities with the grouping of the locale DateEdit::indonesian() returns.
QString quantityText(qint64 n) {
    return DateEdit::indonesian().toString(n);
}

// Formats the absolute value, so the minus comes after "Rp. " and a % 100 is never negative; the
// cents are zero-padded to two digits. For example, -123456 gives "Rp. -", then 1234 in the
// locale's grouping, then ",56"; 5 cents ends in ",05".
QString rupiahText(qint64 cents) {
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("Rp. ") + (cents < 0 ? QStringLiteral("-") : QString()) +
           DateEdit::indonesian().toString(a / 100) + u',' + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

// ---- screen ----

TfrLaporan::TfrLaporan(QWidget* parent) : PageScreen(parent) {
    QWidget* pg = page();
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Laporan"), pg));
    cbLaporan = new QComboBox(pg);
    cbLaporan->setObjectName(QStringLiteral("cbLaporan"));
    for (const ReportSpec& r : reportSpecs()) cbLaporan->addItem(r.name);
    top->addWidget(cbLaporan);

    pnPeriode = new QWidget(pg);
    auto* per = new QHBoxLayout(pnPeriode);
    per->setContentsMargins(0, 0, 0, 0);
    per->addWidget(new QLabel(QStringLiteral("Tanggal"), pnPeriode));
    esdAwal = dateEdit(QStringLiteral("esdAwal"), pnPeriode);
    per->addWidget(esdAwal);
    per->addWidget(new QLabel(QStringLiteral("s/d"), pnPeriode));
    esdAkhir = dateEdit(QStringLiteral("esdAkhir"), pnPeriode);
    per->addWidget(esdAkhir);
    top->addWidget(pnPeriode);
    top->addStretch(1);
    btTampilkan = flatButton(QStringLiteral("btTampilkan"), QStringLiteral("Tampilkan"), pg, 80);
    top->addWidget(btTampilkan);
    pageLayout()->addLayout(top);

    // Makes a fixed-width filter edit. Each one gets the screen as its event filter at the end of
    // the constructor, so Enter runs the report.
    auto edit = [](const char* name, QWidget* parent, int width) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(width);
        return e;
    };
    // Pages are added in reportSpecs() order, so stFilter's index equals the combo's index.
    stFilter = new QStackedWidget(pg);
    stFilter->setObjectName(QStringLiteral("stFilter"));
    // Stok per Batch
    auto* pBatch = new QWidget(stFilter);
    auto* hb = new QHBoxLayout(pBatch);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->addWidget(new QLabel(QStringLiteral("Keyword"), pBatch));
    edKeyword = edit("edKeyword", pBatch, 160);
    hb->addWidget(edKeyword);
    hb->addWidget(new QLabel(QStringLiteral("Jenis"), pBatch));
    edJenis = edit("edJenis", pBatch, 100);
    hb->addWidget(edJenis);
    hb->addWidget(new QLabel(QStringLiteral("Sumber Dana"), pBatch));
    edSumberDana = edit("edSumberDana", pBatch, 100);
    hb->addWidget(edSumberDana);
    hb->addWidget(new QLabel(QStringLiteral("Program"), pBatch));
    edProgram = edit("edProgram", pBatch, 100);
    hb->addWidget(edProgram);
    hb->addWidget(new QLabel(QStringLiteral("Status ED"), pBatch));
    cbStatusEd = new QComboBox(pBatch);
    cbStatusEd->setObjectName(QStringLiteral("cbStatusEd"));
    // Index 0 is "Semua" and the following entries follow kExpiryStates, so setCurrentText() with
    // a state from the dashboard lands on the matching entry.
    cbStatusEd->addItem(kSemua);
    cbStatusEd->addItems(kExpiryStates);
    hb->addWidget(cbStatusEd);
    hb->addStretch(1);
    stFilter->addWidget(pBatch);
    // Kartu Stok
    auto* pKartu = new QWidget(stFilter);
    auto* hk = new QHBoxLayout(pKartu);
    hk->setContentsMargins(0, 0, 0, 0);
    btPilihSediaan = flatButton(QStringLiteral("btPilihSediaan"), QStringLiteral("Sediaan"), pKartu, 80);
    hk->addWidget(btPilihSediaan);
    lbNamaSediaan = new QLabel(pKartu);
    lbNamaSediaan->setObjectName(QStringLiteral("lbNamaSediaan"));
    lbNamaSediaan->setMinimumWidth(220);
    hk->addWidget(lbNamaSediaan);
    hk->addWidget(new QLabel(QStringLiteral("Batch"), pKartu));
    edBatch = edit("edBatch", pKartu, 120);
    hk->addWidget(edBatch);
    hk->addStretch(1);
    stFilter->addWidget(pKartu);
    // Mutasi Persediaan: the period alone
    stFilter->addWidget(new QWidget(stFilter));
    // Stok Habis
    auto* pHabis = new QWidget(stFilter);
    auto* hh = new QHBoxLayout(pHabis);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(new QLabel(QStringLiteral("Keyword"), pHabis));
    edKeywordHabis = edit("edKeywordHabis", pHabis, 160);
    hh->addWidget(edKeywordHabis);
    hh->addStretch(1);
    stFilter->addWidget(pHabis);
    pageLayout()->addWidget(stFilter);

    sgData = new StringGrid(pg);
    sgData->setObjectName(QStringLiteral("sgData"));
    sgData->setUserResizable(true);
    applyEmptyShape(sgData, EmptyShape::A);
    pageLayout()->addWidget(sgData, 1);

    auto* bottom = new QHBoxLayout;
    lbTotal = new QLabel(pg);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    bottom->addWidget(lbTotal);
    bottom->addStretch(1);
    btExport = flatButton(QStringLiteral("btExport"), gridexport::kCaption, pg, 68);
    bottom->addWidget(btExport);
    btCetak = flatButton(QStringLiteral("btCetak"), QStringLiteral("Cetak"), pg, 68);
    bottom->addWidget(btCetak);
    bottom->addSpacing(12);
    // kCountInitial is the count text for an empty grid; cbLaporanChange() puts it back on every
    // switch.
    lbJumlah = new QLabel(kCountInitial, pg);
    lbJumlah->setObjectName(QStringLiteral("lbJumlah"));
    bottom->addWidget(lbJumlah);
    pageLayout()->addLayout(bottom);

    // Only these six edits are watched, so eventFilter() sees their key presses.
    for (QLineEdit* e : {edKeyword, edJenis, edSumberDana, edProgram, edBatch, edKeywordHabis}) e->installEventFilter(this);
    connect(cbLaporan, &QComboBox::currentIndexChanged, this, &TfrLaporan::cbLaporanChange);
    connect(btTampilkan, &QPushButton::clicked, this, &TfrLaporan::btTampilkanClick);
    connect(btPilihSediaan, &QPushButton::clicked, this, &TfrLaporan::btPilihSediaanClick);
    connect(btCetak, &QPushButton::clicked, this, &TfrLaporan::btCetakClick);
    // the file is named after the report shown
    connect(btExport, &QPushButton::clicked, this,
            [this] { gridexport::saveAs(this, sgData, gridexport::fileName(current().name)); });
    // The combo's first addItem() set index 0 before the signal was connected, so the first
    // report's layout is applied here by hand.
    cbLaporanChange(0);
}

// Ignores the given text; the period is always the clock seam's current month, from day 1 to
// daysInMonth().
void TfrLaporan::setStartingValues(const QString& startDateText) {
    Q_UNUSED(startDateText);
    const QDate today = clock_seam::now().date();
    esdAwal->setDate(QDate(today.year(), today.month(), 1));
    esdAkhir->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

const ReportSpec& TfrLaporan::current() const {
    // currentIndex() is -1 only for an empty combo, and the clamp keeps the table lookup in range.
    const int i = std::max(0, cbLaporan->currentIndex());
    return reportSpecs()[size_t(i)];
}

void TfrLaporan::choose(ReportId id) {
    // Relies on ReportId values being table indices. The index change then runs cbLaporanChange(),
    // but choosing the report already shown emits nothing and leaves the grid as it is.
    cbLaporan->setCurrentIndex(int(id));
}

void TfrLaporan::cbLaporanChange(int index) {
    stFilter->setCurrentIndex(std::max(0, index));
    stFilter->setVisible(current().id != ReportId::Mutasi);  // the period alone: no empty row of filters
    pnPeriode->setVisible(current().period);
    // The grid shows one report at a time: a change of report empties it.
    applyEmptyShape(sgData, EmptyShape::A);
    // Drops the Stok per Batch colouring, whose callback holds that report's status column index.
    sgData->gridModel()->background = nullptr;
    lbJumlah->setText(kCountInitial);
    lbTotal->clear();
}

void TfrLaporan::btPilihSediaanClick() {
    // The caller identifier is the same one registerReportLookupCallers() registers.
    lookup::show<TfPilihSediaan>(this, QStringLiteral("Pilih Sediaan"), QStringLiteral("TfrLaporan"));
}

void TfrLaporan::btTampilkanClick() {
    const ReportSpec& r = current();
    const Session& s = session();
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // Dates are checked only for reports with a period; the first invalid date warns and stops the
    // run.
    if (r.period && (!checkDate(esdAwal, QStringLiteral("Tanggal awal"), msg::Kind::Warning) ||
                     !checkDate(esdAkhir, QStringLiteral("Tanggal akhir"), msg::Kind::Warning)))
        return;
    // Kartu Stok runs only with a non-empty sediaan_uuid; otherwise focus moves to the choose
    // button.
    if (r.id == ReportId::KartuStok && sediaan_uuid.isEmpty()) {
        msg::warning(kPilihSediaan);
        btPilihSediaan->setFocus();
        return;
    }
    // Each case binds the names in that spec's params. A new report needs both a table entry and a
    // case here.
    op::run(op::kConnectSistem, [&](Query& q) {
        switch (r.id) {
            case ReportId::StokBatch:
                // "Semua" (index 0) is sent as empty text, and var_hari is the clock seam's day.
                op::prepare(q, r.statement(),
                            {{QStringLiteral("var_unit"), s.user_unit},
                             {QStringLiteral("var_keyword"), edKeyword->text()},
                             {QStringLiteral("var_jenis"), edJenis->text()},
                             {QStringLiteral("var_sumberdana"), edSumberDana->text()},
                             {QStringLiteral("var_program"), edProgram->text()},
                             {QStringLiteral("var_status_ed"),
                              cbStatusEd->currentIndex() > 0 ? cbStatusEd->currentText() : QString()},
                             {QStringLiteral("var_hari"), clock_seam::now().date().toString(iso)}});
                break;
            case ReportId::KartuStok:
                op::prepare(q, r.statement(),
                            {{QStringLiteral("var_unit"), s.user_unit},
                             {QStringLiteral("var_sediaan"), sediaan_uuid},
                             {QStringLiteral("var_batch"), edBatch->text()},
                             {QStringLiteral("var_dstart"), esdAwal->date().toString(iso)},
                             {QStringLiteral("var_dend"), esdAkhir->date().toString(iso)}});
                break;
            case ReportId::Mutasi:
                op::prepare(q, r.statement(),
                            {{QStringLiteral("var_unit"), s.user_unit},
                             {QStringLiteral("var_dstart"), esdAwal->date().toString(iso)},
                             {QStringLiteral("var_dend"), esdAkhir->date().toString(iso)}});
                break;
            case ReportId::StokHabis:
                op::prepare(q, r.statement(),
                            {{QStringLiteral("var_unit"), s.user_unit},
                             {QStringLiteral("var_keyword"), edKeywordHabis->text()}});
                break;
        }
        q.open();
        fillGrid(sgData, q, r.grid, lbJumlah);
        if (r.id == ReportId::StokBatch) {
            // The callback captures the grid pointer and the column index by value. It maps each
            // row's status cell through expiryColour() and leaves every other column uncoloured.
            const int col = r.grid.columnOf(QStringLiteral("status_ed"));
            const StringGrid* g = sgData;
            sgData->gridModel()->background = [g, col](int c, int row) {
                return c == col ? expiryColour(g->cell(col, row)) : QColor();
            };
        } else {
            // Other reports clear the callback, so a status column index from Stok per Batch is
            // never applied to their columns.
            sgData->gridModel()->background = nullptr;
        }
        // Runs after fillGrid(), so the totals come from the rows just loaded.
        lbTotal->setText(totalsText());
    });
}

// Builds printable HTML from the screen's current state: the title and unit, the sediaan and any
// batch for Kartu Stok, the period when the report has one, the grid as a table and the totals
// line. Every shown text goes through printing::esc().
void TfrLaporan::compose(QTextDocument& doc) const {
    const Session& s = session();
    QString h = QStringLiteral("<h2>") + printing::esc(current().name) + QStringLiteral("</h2><p>") +
                printing::esc(s.user_unit_nama);
    if (current().id == ReportId::KartuStok)
        h += QStringLiteral("<br/>") + printing::esc(lbNamaSediaan->text()) +
             (edBatch->text().isEmpty() ? QString() : QStringLiteral(" - Batch ") + printing::esc(edBatch->text()));
    if (current().period)
        h += QStringLiteral("<br/>Tanggal ") + printing::esc(esdAwal->text()) + QStringLiteral(" s/d ") +
             printing::esc(esdAkhir->text());
    h += QStringLiteral("</p>") + printing::gridTable(sgData) + QStringLiteral("<p>") +
         printing::esc(lbTotal->text()) + QStringLiteral("</p>");
    doc.setHtml(h);
}

void TfrLaporan::btCetakClick() {
    // A row count below 2 means only the header row, so there is nothing to print.
    if (sgData->rowCount() < 2) {
        msg::information(QStringLiteral("Tidak ada data yang bisa dicetak!"));
        return;
    }
    QTextDocument doc;
    compose(doc);
    printing::preview(this, doc, current().name, current().name);
}

// Totals come from the hidden plain-number columns, not the formatted *_teks ones, so the sums are
// exact integers. col() gives -1 for a source the report lacks, which sumColumn() treats as 0.
QString TfrLaporan::totalsText() const {
    const ReportSpec& r = current();
    const StringGrid* g = sgData;
    auto col = [&](const char* source) { return r.grid.columnOf(QString::fromLatin1(source)); };
    switch (r.id) {
        case ReportId::StokBatch:
            return QStringLiteral("Total jumlah : ") + quantityText(sumColumn(g, col("jumlah"), quantityOf)) +
                   QStringLiteral("   Total nilai : ") + rupiahText(sumColumn(g, col("nilai"), centsOf));
        case ReportId::KartuStok: {
            // The first row is the opening balance, the last the closing one.
            if (g->rowCount() < 3) return {};
            const int last = g->rowCount() - 1;
            return QStringLiteral("Saldo awal : ") + g->cell(col("saldo_teks"), 1) + QStringLiteral("   Masuk : ") +
                   g->cell(col("masuk_teks"), last) + QStringLiteral("   Keluar : ") +
                   g->cell(col("keluar_teks"), last) + QStringLiteral("   Saldo akhir : ") +
                   g->cell(col("saldo_teks"), last);
        }
        // Each money column is summed in cents; for example, rows of "1000.50" and "250" give
        // 125050 cents, shown as 1250 rupiah and 50 cents.
        case ReportId::Mutasi:
            return QStringLiteral("Saldo awal : ") + rupiahText(sumColumn(g, col("awal_rp"), centsOf)) +
                   QStringLiteral("   Masuk : ") + rupiahText(sumColumn(g, col("masuk_rp"), centsOf)) +
                   QStringLiteral("   Keluar : ") + rupiahText(sumColumn(g, col("keluar_rp"), centsOf)) +
                   QStringLiteral("   Saldo akhir : ") + rupiahText(sumColumn(g, col("akhir_rp"), centsOf));
        case ReportId::StokHabis:
            // Stok Habis has no totals line.
            return {};
    }
    return {};
}

bool TfrLaporan::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a filter's edit shows the report.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btTampilkanClick();
            // Returning true consumes the Enter, so it goes no further.
            return true;
        }
    }
    return PageScreen::eventFilter(watched, event);
}

void registerReportLookupCallers() {
    // Registers the catalogue lookup caller for this screen under the identifier
    // btPilihSediaanClick() passes.
    lookup::registerCatalogueCaller<TfrLaporan>(QStringLiteral("TfrLaporan"));
}
