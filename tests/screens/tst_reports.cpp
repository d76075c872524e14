// The report screen "Laporan" against the recording fake driver: opened from the ribbon, each report's one
// call with every parameter, the grid, count and totals it shows, and the inputs refused before anything
// is sent.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/commands.h"
#include "transactions/kinds.h"
#include "transactions/lines.h"
#include "widgets/gridexport.h"
#include "widgets/pagescreen.h"
#include "lookups/pilihsediaan.h"
#include "reports/laporan.h"
#include "testkit.h"
#include "widgets/dateedit.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

namespace {

// Columns of laporan_stok_batch. As row() below shows, the grid keeps stok_uuid first and the
// plain jumlah and nilai last as hidden columns, shows the _teks texts, and leaves stok_expired
// out.
const QStringList kBatchCols{"stok_uuid",  "sediaan_nama", "jenis_nama", "satuan_nama", "stok_batch",
                             "tanggal_expired", "dana_nama", "program_nama", "jumlah_teks", "harga_teks",
                             "nilai_teks", "status_ed", "jumlah", "nilai", "stok_expired"};
// Rows carrying double quotes, a backslash, an apostrophe, non-ASCII letters, an empty program and
// each expiry state. The grid and both export formats must pass all of these through unchanged.
const QList<QStringList> kBatchRows{
    {"k1", "Amoksisilin \"500\" mg", "Kapsul", "Kapsul", "AMX'01", "01-03-2026", "APBD", "", "1.250", "344,10",
     "430.125,00", "Kedaluwarsa", "1250", "430125.00", "2026-03-01"},
    {"k2", "Vaksin BCG – ÄÖ", "Vaksin", "Vial", "BCG\\2", "01-05-2026", "DAK", "Imunisasi", "3", "95.000,55",
     "285.001,65", "< 3 bulan", "3", "285001.65", "2026-05-01"},
    {"k3", "Oralit", "Serbuk", "Sachet", "ORL", "01-12-2027", "APBD", "Diare", "10", "850,00", "8.500,00", "Aman",
     "10", "8500.00", "2027-12-01"}};

const QStringList kCardCols{"baris", "tanggal", "jenis", "trans_no", "lawan", "batch", "tanggal_expired",
                            "masuk_teks", "keluar_teks", "saldo_teks", "masuk", "keluar", "saldo"};
// A stock card framed by an "awal" row and an "akhir" row. The totals label takes saldo 100 from
// the first, and masuk 1.000, keluar 300 and saldo 800 from the last.
const QList<QStringList> kCardRows{
    {"awal", "01-03-2026", "Saldo Awal", "", "", "", "", "0", "0", "100", "0", "0", "100"},
    {"baris", "05-03-2026", "Pengadaan", "SP/1", "PBF \"Maju\"", "B1", "01-01-2028", "1.000", "0", "1.100", "1000",
     "0", "1100"},
    {"baris", "09-03-2026", "Alokasi Keluar", "SBBK/2", "Puskesmas Sukajadi", "B1", "01-01-2028", "0", "300", "800",
     "0", "300", "800"},
    {"akhir", "31-03-2026", "Saldo Akhir", "", "", "", "", "1.000", "300", "800", "1000", "300", "800"}};

const QStringList kMutasiCols{"sediaan_uuid", "sediaan_nama", "satuan_nama", "awal_teks", "stok_awal_teks",
                              "pengadaan_teks", "alokasi_masuk_teks", "retur_masuk_teks", "alokasi_keluar_teks",
                              "retur_keluar_teks", "akhir_teks", "awal_rp_teks", "masuk_rp_teks", "keluar_rp_teks",
                              "akhir_rp_teks", "awal_rp", "masuk_rp", "keluar_rp", "akhir_rp"};
// The second row's masuk of 999999999.99 pushes the movement totals past a billion, which are
// checked to the cent below.
const QList<QStringList> kMutasiRows{
    {"s1", "Amoksisilin", "Kapsul", "10", "0", "5", "0", "0", "2", "0", "13", "100,10", "50,05", "20,02", "130,13",
     "100.10", "50.05", "20.02", "130.13"},
    {"s2", "Oralit", "Sachet", "0", "4", "0", "0", "1", "0", "0", "5", "0,00", "999.999.999,99", "0,00",
     "999.999.999,99", "0.00", "999999999.99", "0.00", "999999999.99"}};

std::unique_ptr<TfrLaporan> reportScreen(FakeEnv& env) {
    auto s = std::make_unique<TfrLaporan>(env.main.get());
    // Prepares the screen with an empty argument before it is shown; the screen opens on "Stok per
    // Batch".
    s->setStartingValues(QString());
    s->resize(1200, 700);
    s->show();
    if (!QTest::qWaitForWindowActive(s.get())) qWarning("the report screen is not active");
    return s;
}

// Every cell of grid row r, hidden columns included; row 0 is the header.
QStringList row(const StringGrid* g, int r) {
    QStringList out;
    for (int c = 0; c < g->colCount(); ++c) out << g->cell(c, r);
    return out;
}

// The grid's shown columns: header and widths above zero.
QStringList shownHeader(const StringGrid* g) {
    QStringList out;
    // A column of width zero is hidden, so it is left out of the shown header.
    for (int c = 0; c < g->colCount(); ++c)
        if (g->colWidth(c) > 0) out << g->cell(c, 0);
    return out;
}

void choose(QComboBox* box, int index) {
    // As a person does: focus the box and step with the arrow keys from the first item.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
}

// Export to `bad` (a path that cannot be written): one warning naming the file with the reason beneath, and
// no file there.
void exportRefused(FakeEnv& env, TfrLaporan& s, const QString& bad) {
    // Clears earlier messages, so the count of one belongs to this export alone.
    env.seams.messages.clear();
    // The save dialog seam answers with `bad` instead of asking.
    env.seams.saveAnswers = {bad};
    s.btExport->click();
    QCOMPARE(env.seams.messages.size(), 1);
    QCOMPARE(env.seams.messages[0].kind, msg::Kind::Warning);
    QVERIFY2(env.seams.messages[0].text.startsWith("File tidak dapat disimpan: " + QDir::toNativeSeparators(bad) + "\n"),
             qPrintable(env.seams.messages[0].text));
    // A failed QCOMPARE here returns only from this helper, so callers must test currentTestFailed
    // themselves.
    QVERIFY(!QFile::exists(bad));
}
}  // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void ribbonOpensTheReportScreen() {
        FakeEnv env;
        env.logIn();
        TfMain& m = *env.main;
        QVERIFY(m.paneLaporan);
        RibbonButton* laporan = nullptr;
        for (RibbonButton* b : m.paneLaporan->buttons())
            if (b->text() == QStringLiteral("Laporan")) laporan = b;
        QVERIFY(laporan);
        QVERIFY(laporan->isEnabled());
        struct Seen {
            QString page, title;
            QSize size;
            QStringList reports;
            QString awal, akhir;
        } seen;
        // The hook copies what the screen holds while it is shown modally, then rejects it; the
        // checks read `seen` after the dialog has closed.
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* s = qobject_cast<TfrLaporan*>(d);
            seen.page = s->pageCaption();
            seen.title = s->windowTitle();
            seen.size = s->size();
            for (int i = 0; i < s->cbLaporan->count(); ++i) seen.reports << s->cbLaporan->itemText(i);
            seen.awal = s->esdAwal->text();
            seen.akhir = s->esdAkhir->text();
            return int(QDialog::Rejected);
        });
        laporan->click();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.shown, QStringList{"TfrLaporan"});
        QCOMPARE(seen.page, QStringLiteral("Laporan"));
        QCOMPARE(seen.title, QString());
        // The size the ribbon gives the screen, larger than the screen's own resize elsewhere in
        // these tests.
        QCOMPARE(seen.size, QSize(1728, 864));
        QCOMPARE(seen.reports, (QStringList{"Stok per Batch", "Kartu Stok", "Mutasi Persediaan", "Stok Habis"}));
        // the period is the clock's month; nothing is read before "Tampilkan"
        QCOMPARE(seen.awal, QStringLiteral("01/03/2026"));
        QCOMPARE(seen.akhir, QStringLiteral("31/03/2026"));
        QVERIFY(env.fake->calls.isEmpty());
        QVERIFY(env.seams.messages.isEmpty());
    }

    void stockPerBatchSendsEveryFilterAsTyped() {
        FakeEnv env;
        env.logIn(QStringLiteral("u-admin"), QStringLiteral("unit-7"));
        auto s = reportScreen(env);
        QVERIFY(!s->pnPeriode->isVisible());
        // A keyword with an apostrophe, double quotes, a backslash, an umlaut and characters
        // beyond the basic plane. It must reach var_keyword unchanged.
        const QString keyword = QStringLiteral("O'Neil \"Kuat\" \\ Bärlauch ✓ 💊");
        s->edKeyword->setFocus();
        typeText(s->edKeyword, keyword);
        s->edJenis->setFocus();
        typeText(s->edJenis, QStringLiteral("Tab'let"));
        s->edSumberDana->setFocus();
        typeText(s->edSumberDana, QStringLiteral("APBD"));
        s->edProgram->setFocus();
        typeText(s->edProgram, QStringLiteral("Imunisasi"));
        // Index 2 of the expiry states is "< 3 bulan", as checked next.
        choose(s->cbStatusEd, 2);
        QCOMPARE(s->cbStatusEd->currentText(), QStringLiteral("< 3 bulan"));
        env.fake->queueRows(kBatchCols, kBatchRows);
        // Enter in a filter shows the report
        s->edKeyword->setFocus();
        QTest::keyClick(s->edKeyword, Qt::Key_Return);
        CHECK_NO_PROBLEMS(env.seams);
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(env.fake->calls.size(), 1);
        const FakeDriver::Call& c = env.fake->calls[0];
        QCOMPARE(c.text, QStringLiteral("CALL `laporan_stok_batch`(:var_unit, :var_keyword, :var_jenis, :var_sumberdana, "
                                        ":var_program, :var_status_ed, :var_hari) "));
        QVERIFY(c.open);
        QCOMPARE(c.param("var_unit"), QStringLiteral("unit-7"));
        QCOMPARE(c.param("var_keyword"), keyword);
        QCOMPARE(c.param("var_jenis"), QStringLiteral("Tab'let"));
        QCOMPARE(c.param("var_sumberdana"), QStringLiteral("APBD"));
        QCOMPARE(c.param("var_program"), QStringLiteral("Imunisasi"));
        QCOMPARE(c.param("var_status_ed"), QStringLiteral("< 3 bulan"));
        QCOMPARE(c.param("var_hari"), QStringLiteral("2026-03-15"));  // the clock's day

        const StringGrid* g = s->sgData;
        // The header plus the three records.
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(shownHeader(g), (QStringList{"No.", "Sediaan", "Jenis", "Satuan", "Batch", "Kedaluwarsa",
                                              "Sumber Dana", "Program", "Jumlah", "Harga Perolehan", "Nilai",
                                              "Status ED"}));
        // Hidden stok_uuid first, No. counted from 1, the shown texts, then the hidden plain
        // jumlah and nilai.
        QCOMPARE(row(g, 2), (QStringList{"k2", "2", "Vaksin BCG – ÄÖ", "Vaksin", "Vial", "BCG\\2", "01-05-2026", "DAK",
                                         "Imunisasi", "3", "95.000,55", "285.001,65", "< 3 bulan", "3", "285001.65"}));
        QCOMPARE(s->lbJumlah->text(), QStringLiteral("Jumlah data : 3"));
        // totals exact to the cent: 430125.00 + 285001.65 + 8500.00
        QCOMPARE(s->lbTotal->text(), QStringLiteral("Total jumlah : 1.263   Total nilai : Rp. 723.626,65"));
        // the expiry state is a coloured cell, the other cells keep the view's colours
        const int state = 12;
        for (int r = 1; r <= 3; ++r) {
            // The model has no header row, so grid row r is model row r − 1.
            const QVariant bg = g->gridModel()->data(g->gridModel()->index(r - 1, state), Qt::BackgroundRole);
            QCOMPARE(bg.value<QColor>(), expiryColour(g->cell(state, r)));
            // Column 2, Sediaan, must carry no background of its own.
            QVERIFY(!g->gridModel()->data(g->gridModel()->index(r - 1, 2), Qt::BackgroundRole).isValid());
        }
        QVERIFY(expiryColour("Kedaluwarsa") != expiryColour("Aman"));

        // "Semua" sends no state
        env.fake->clear();
        // Index 0 is "Semua", which must send an empty var_status_ed.
        choose(s->cbStatusEd, 0);
        s->btTampilkan->click();
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].param("var_status_ed"), QString());
    }

    // Long names are cut at their column's cap, so the quantities, values and expiry states of
    // "Stok per Batch" stay in view on the screen the ribbon opens at 1366 x 768; short ones keep their width.
    void longNamesDoNotPushTheFiguresOutOfView() {
        FakeEnv env;
        env.logIn();
        // Pins the desktop to 1366 x 768, so the caps and the width sum below are measured for
        // that screen.
        desktop::setOverride(QRect(0, 0, 1366, 768));
        auto s = reportScreen(env);
        QList<QStringList> rows = kBatchRows;
        // 120 characters, far past the Sediaan column's cap.
        rows[0][1] = QString(120, u'W');
        rows[1][7] = QStringLiteral("Program Penyakit Tidak Menular (PTM) dan Kesehatan Jiwa Masyarakat");
        env.fake->queueRows(kBatchCols, rows);
        s->btTampilkan->click();
        const StringGrid* g = s->sgData;
        QCOMPARE(g->colWidth(colOf(s->sgData, "Sediaan")), 230);
        QCOMPARE(g->colWidth(colOf(s->sgData, "Program")), 130);
        QVERIFY(g->colWidth(colOf(s->sgData, "Jenis")) < 110);
        int shown = 0;
        for (int c = 0; c < g->colCount(); ++c) shown += g->colWidth(c);
        // The sum of every width, hidden zeros included, must fit the scaled width the ribbon
        // command gives at 1366, less a 30-pixel margin.
        QVERIFY2(shown <= commands::scaled(1366, commands::find("actLaporan")->width) - 30, qPrintable(QString::number(shown)));
    }

    void stockCardNeedsASediaanAndRealDates_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("awal");
        QTest::addColumn<QString>("akhir");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row breaks one precondition. The screen warns, sends nothing, and moves the focus
        // to the widget named in `focus`.
        QTest::newRow("no sediaan") << false << "01/03/2026" << "31/03/2026" << "Pilih sediaan terlebih dahulu!"
                                    << "btPilihSediaan";
        // 31/02/2026 names no real day, so it is refused like an empty date.
        QTest::newRow("start no date") << true << "31/02/2026" << "31/03/2026" << invalidDateText("Tanggal awal")
                                       << "esdAwal";
        QTest::newRow("end emptied") << true << "01/03/2026" << "" << invalidDateText("Tanggal akhir") << "esdAkhir";
    }
    void stockCardNeedsASediaanAndRealDates() {
        QFETCH(bool, pick);
        QFETCH(QString, awal);
        QFETCH(QString, akhir);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeEnv env;
        env.logIn();
        auto s = reportScreen(env);
        choose(s->cbLaporan, 1);
        QCOMPARE(s->stFilter->currentIndex(), 1);
        if (pick) s->sediaan_uuid = QStringLiteral("s1");
        typeDate(s->esdAwal, awal, false);
        typeDate(s->esdAkhir, akhir, false);
        QTest::mouseClick(s->btTampilkan, Qt::LeftButton);
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QVERIFY(env.fake->events.isEmpty());  // nothing sent, not even a connect
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        // A date editor may pass the focus to an inner child, so that child's parent's name counts
        // as well.
        QVERIFY2(f->objectName() == focus || (f->parentWidget() && f->parentWidget()->objectName() == focus),
                 qPrintable(f->objectName()));
    }

    void stockCardOfThePickedSediaan() {
        FakeEnv env;
        env.logIn(QStringLiteral("u-admin"), QStringLiteral("unit-3"));
        auto s = reportScreen(env);
        choose(s->cbLaporan, 1);
        QVERIFY(s->pnPeriode->isVisible());
        // the existing sediaan lookup, in catalogue mode, writes the pick into the screen
        env.fake->queueRows({"sed_uuid", "sed_nama", "jenis_nama", "satuan_nama"},
                            {{"s-9", "Amoksisilin \"500\" – ü", "Kapsul", "Kapsul"}});
        // The hook presses Pilih on the lookup's one loaded row and accepts, as a person picking
        // it would.
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* p = qobject_cast<TfPilihSediaan*>(d);
            p->btPilih->click();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(s->btPilihSediaan, Qt::LeftButton);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.shown, QStringList{"TfPilihSediaan"});
        QCOMPARE(env.fake->calls[0].text, TfPilihSediaan::kCatalogueCall);
        QCOMPARE(s->lbNamaSediaan->text(), QStringLiteral("Amoksisilin \"500\" – ü"));
        QCOMPARE(s->sediaan_uuid, QStringLiteral("s-9"));

        s->edBatch->setFocus();
        typeText(s->edBatch, QStringLiteral("B'1 ü"));
        // The typed forms "1 Maret 2026" and "310326" must become 2026-03-01 and 2026-03-31.
        typeDate(s->esdAwal, QStringLiteral("1 Maret 2026"), true);
        typeDate(s->esdAkhir, QStringLiteral("310326"), false);
        env.fake->clear();
        env.fake->queueRows(kCardCols, kCardRows);
        QTest::mouseClick(s->btTampilkan, Qt::LeftButton);
        CHECK_NO_PROBLEMS(env.seams);
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(env.fake->calls.size(), 1);
        const FakeDriver::Call& c = env.fake->calls[0];
        QCOMPARE(c.text, QStringLiteral("CALL `laporan_kartu_stok`(:var_unit, :var_sediaan, :var_batch, :var_dstart, "
                                        ":var_dend) "));
        QCOMPARE(c.param("var_unit"), QStringLiteral("unit-3"));
        QCOMPARE(c.param("var_sediaan"), QStringLiteral("s-9"));
        QCOMPARE(c.param("var_batch"), QStringLiteral("B'1 ü"));
        QCOMPARE(c.param("var_dstart"), QStringLiteral("2026-03-01"));
        QCOMPARE(c.param("var_dend"), QStringLiteral("2026-03-31"));

        const StringGrid* g = s->sgData;
        // The header plus four rows; the awal and akhir rows are counted too, which is also why
        // Jumlah data reads 4.
        QCOMPARE(g->rowCount(), 5);
        QCOMPARE(shownHeader(g), (QStringList{"No.", "Tanggal", "Jenis", "Nomor Dokumen", "Unit / Supplier", "Batch",
                                              "Kedaluwarsa", "Masuk", "Keluar", "Saldo"}));
        // mid(1, 10) skips the hidden first column and the hidden plain columns at the end.
        QCOMPARE(row(g, 1).mid(1, 10), (QStringList{"1", "01-03-2026", "Saldo Awal", "", "", "", "", "0", "0", "100"}));
        QCOMPARE(row(g, 2).mid(1, 10), (QStringList{"2", "05-03-2026", "Pengadaan", "SP/1", "PBF \"Maju\"", "B1",
                                                    "01-01-2028", "1.000", "0", "1.100"}));
        QCOMPARE(s->lbJumlah->text(), QStringLiteral("Jumlah data : 4"));
        QCOMPARE(s->lbTotal->text(),
                 QStringLiteral("Saldo awal : 100   Masuk : 1.000   Keluar : 300   Saldo akhir : 800"));

        // another report empties the grid and its labels
        choose(s->cbLaporan, 2);
        // Only the header row remains after switching reports.
        QCOMPARE(s->sgData->rowCount(), 1);
        QCOMPARE(s->lbJumlah->text(), kCountInitial);
        QCOMPARE(s->lbTotal->text(), QString());
    }

    void movementReportOfThePeriod() {
        FakeEnv env;
        env.logIn(QStringLiteral("u-admin"), QStringLiteral("unit-5"));
        auto s = reportScreen(env);
        QVERIFY(s->stFilter->isVisible());
        choose(s->cbLaporan, 2);
        QCOMPARE(s->stFilter->currentIndex(), 2);
        QVERIFY(!s->stFilter->isVisible());  // the period alone: no empty row of filters
        typeDate(s->esdAwal, QStringLiteral("01/02/2026"), true);
        // "28-2-26" must read as 2026-02-28.
        typeDate(s->esdAkhir, QStringLiteral("28-2-26"), true);
        env.fake->queueRows(kMutasiCols, kMutasiRows);
        QTest::mouseClick(s->btTampilkan, Qt::LeftButton);
        CHECK_NO_PROBLEMS(env.seams);
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(env.fake->calls.size(), 1);
        const FakeDriver::Call& c = env.fake->calls[0];
        QCOMPARE(c.text, QStringLiteral("CALL `laporan_mutasi`(:var_unit, :var_dstart, :var_dend) "));
        // Exactly three parameters: the filters of the other reports are not sent with this one.
        QCOMPARE(c.paramNames(), (QStringList{"var_unit", "var_dstart", "var_dend"}));
        QCOMPARE(c.param("var_unit"), QStringLiteral("unit-5"));
        QCOMPARE(c.param("var_dstart"), QStringLiteral("2026-02-01"));
        QCOMPARE(c.param("var_dend"), QStringLiteral("2026-02-28"));
        const StringGrid* g = s->sgData;
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(shownHeader(g),
                 (QStringList{"No.", "Sediaan", "Satuan", "Saldo Awal", "Stok Awal", "Pengadaan", "Alokasi Masuk",
                              "Retur Masuk", "Alokasi Keluar", "Retur Keluar", "Saldo Akhir", "Saldo Awal (Rp)",
                              "Masuk (Rp)", "Keluar (Rp)", "Saldo Akhir (Rp)"}));
        // mid(2, 14) skips the hidden sediaan_uuid and No.
        QCOMPARE(row(g, 1).mid(2, 14), (QStringList{"Amoksisilin", "Kapsul", "10", "0", "5", "0", "0", "2", "0", "13",
                                                    "100,10", "50,05", "20,02", "130,13"}));
        QCOMPARE(s->lbJumlah->text(), QStringLiteral("Jumlah data : 2"));
        // Totals come from the plain rupiah columns. Masuk is 50.05 + 999999999.99 =
        // 1000000050.04, saldo akhir is 130.13 + 999999999.99 = 1000000130.12, and saldo awal is
        // 100.10 + 0.00.
        QCOMPARE(s->lbTotal->text(), QStringLiteral("Saldo awal : Rp. 100,10   Masuk : Rp. 1.000.000.050,04   "
                                                    "Keluar : Rp. 20,02   Saldo akhir : Rp. 1.000.000.130,12"));
    }

    void serverRefusalLeavesTheGridAsItWas() {
        FakeEnv env;
        env.logIn();
        auto s = reportScreen(env);
        choose(s->cbLaporan, 2);
        env.fake->queueRows(kMutasiCols, kMutasiRows);
        s->btTampilkan->click();
        // The second reading is refused, so the grid must keep the first reading's header plus two
        // rows and its count.
        env.fake->queueRefusal(QStringLiteral("Tanggal akhir laporan tidak boleh sebelum tanggal awal!"));
        s->btTampilkan->click();
        QCOMPARE(env.seams.messages,
                 QList<Message>{warning(QStringLiteral("Tanggal akhir laporan tidak boleh sebelum tanggal awal!"))});
        QCOMPARE(s->sgData->rowCount(), 3);
        QCOMPARE(s->lbJumlah->text(), QStringLiteral("Jumlah data : 2"));
    }

    // The report as shown, saved as CSV and read back; a file that cannot be written is named in a warning.
    void reportExportsAsShown() {
        FakeEnv env;
        env.logIn();
        auto s = reportScreen(env);
        env.fake->queueRows(kBatchCols, kBatchRows);
        s->btTampilkan->click();
        QTemporaryDir dir;
        // A file name with a space and a non-ASCII letter.
        const QString path = dir.filePath(QStringLiteral("stok ü.csv"));
        env.seams.saveAnswers = {path};
        // Clears the recording so `events` shows whether the export reads from the server again.
        env.fake->clear();
        QTest::mouseClick(s->btExport, Qt::LeftButton);
        CHECK_NO_PROBLEMS(env.seams);
        // The seam records the dialog's title, suggested name and filters. The suggested name is
        // the chosen report's name.
        QCOMPARE(env.seams.saveAsked, QStringList{"Simpan Data|Stok per Batch.csv|CSV (*.csv);;Excel (*.xlsx)"});
        QCOMPARE(env.seams.messages, QList<Message>{information("Data disimpan ke " + QDir::toNativeSeparators(path))});
        QVERIFY(env.fake->events.isEmpty());  // the file is written from the grid, nothing is read again
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 5);  // header, three records, and the empty rest after the last line end
        // Fields are joined by ';' and each line ends in "\r\n", so after splitting on '\n' each
        // line keeps a trailing '\r'. Hidden columns are not written.
        QCOMPARE(lines[0], QByteArray("\xEF\xBB\xBFNo.;Sediaan;Jenis;Satuan;Batch;Kedaluwarsa;Sumber Dana;Program;"
                                      "Jumlah;Harga Perolehan;Nilai;Status ED\r"));
        // A field holding double quotes is wrapped in quotes with the inner ones doubled. The
        // apostrophe field and the empty Program field are written bare.
        QCOMPARE(lines[1], QByteArray("1;\"Amoksisilin \"\"500\"\" mg\";Kapsul;Kapsul;AMX'01;01-03-2026;APBD;;1.250;"
                                      "344,10;430.125,00;Kedaluwarsa\r"));
        QCOMPARE(QString::fromUtf8(lines[2]), QStringLiteral("2;Vaksin BCG – ÄÖ;Vaksin;Vial;BCG\\2;01-05-2026;DAK;"
                                                             "Imunisasi;3;95.000,55;285.001,65;< 3 bulan\r"));
        QCOMPARE(lines[4], QByteArray());

        // cancelled: nothing written, nothing said
        env.seams.messages.clear();
        // An empty answer stands for a cancelled save dialog.
        env.seams.saveAnswers = {QString()};
        s->btExport->click();
        QVERIFY(env.seams.messages.isEmpty());

        // a folder that does not exist
        exportRefused(env, *s, dir.filePath(QStringLiteral("tidak ada/stok.csv")));
        // Stops here if the helper's checks failed, since they return only from the helper.
        if (QTest::currentTestFailed()) return;
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The report saved as an Excel workbook (the file name's suffix chooses it) and read back from the
    // sheet's XML: the numbers as numbers, the days as dates with a date format, the rest as text exactly as
    // shown, non-ASCII included; a folder that cannot be written gives a warning and leaves no file.
    void reportExportsAsATypedWorkbook() {
        FakeEnv env;
        env.logIn();
        auto s = reportScreen(env);
        env.fake->queueRows(kBatchCols, kBatchRows);
        s->btTampilkan->click();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stok ü.xlsx"));
        env.seams.saveAnswers = {path};
        QTest::mouseClick(s->btExport, Qt::LeftButton);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.messages, QList<Message>{information("Data disimpan ke " + QDir::toNativeSeparators(path))});
        // Reads one member of the workbook by running the unzip tool with -p, which writes it to
        // standard output. A timeout gives an empty text, which the check below catches.
        auto part = [&](const char* name) {
            QProcess unzip;
            unzip.start("unzip", {"-p", path, QString::fromLatin1(name)});
            if (!unzip.waitForFinished(10000)) return QString();
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        const QString sheet = part("xl/worksheets/sheet1.xml");
        const QString shared = part("xl/sharedStrings.xml");
        const QString styles = part("xl/styles.xml");
        QVERIFY2(!sheet.isEmpty() && !shared.isEmpty() && !styles.isEmpty(), "the workbook's parts");
        // "&amp;" is replaced last, so an escaped entity text such as "&amp;lt;" becomes "&lt;"
        // rather than "<".
        auto unescape = [](QString t) {
            return t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace(
                "&amp;", "&");
        };
        QStringList strings;
        // Shared strings in file order. A cell of type "s" holds an index into this list.
        static const QRegularExpression si("<si><t(?: [^>]*)?>(.*?)</t></si>");
        for (auto m = si.globalMatch(shared); m.hasNext();) strings << unescape(m.next().captured(1));
        // each cell: reference -> "s:<text>" (a shared string), "n:<value>" with its style
        QHash<QString, QString> cells, style;
        // Captures the reference, the optional style index, the optional type and the value. A
        // cell without a type counts as a number.
        static const QRegularExpression c("<c r=\"([A-Z]+[0-9]+)\"(?: s=\"([0-9]+)\")?(?: t=\"([a-z]+)\")?><v>([^<]*)</v></c>");
        for (auto m = c.globalMatch(sheet); m.hasNext();) {
            const auto x = m.next();
            const bool text = x.captured(3) == "s";
            cells[x.captured(1)] = text ? "s:" + strings.value(x.captured(4).toInt()) : "n:" + x.captured(4);
            style[x.captured(1)] = x.captured(2);
        }
        // the date style: the cell format whose number format is dd/mm/yyyy
        static const QRegularExpression fmt("<numFmt numFmtId=\"([0-9]+)\" formatCode=\"dd/mm/yyyy\"/>");
        // Finds the id of the custom dd/mm/yyyy format; the check below fails if the workbook
        // declares none.
        const QString dateFmt = fmt.match(styles).captured(1);
        QVERIFY(!dateFmt.isEmpty());
        QStringList xfs;
        // A cell's s attribute counts the xf entries inside cellXfs. A cell without s gives "",
        // read as 0, which is the first xf.
        const QString cellXfs = styles.section("<cellXfs", 1).section("</cellXfs>", 0, 0);
        static const QRegularExpression xf("<xf numFmtId=\"([0-9]+)\"");
        for (auto m = xf.globalMatch(cellXfs); m.hasNext();) xfs << m.next().captured(1);
        auto isDate = [&](const QString& ref) { return xfs.value(style.value(ref).toInt()) == dateFmt; };

        // header: the shown columns' captions as text
        QCOMPARE(cells.value("A1"), QString("s:No."));
        QCOMPARE(cells.value("B1"), QString("s:Sediaan"));
        QCOMPARE(cells.value("L1"), QString("s:Status ED"));
        // Only the twelve shown columns, A to L; hidden columns are not written.
        QVERIFY(!cells.contains("M1"));
        // row 3 (the second record): text, number, date as typed cells
        QCOMPARE(cells.value("A3"), QString("n:2"));
        QCOMPARE(cells.value("B3"), QString("s:Vaksin BCG – ÄÖ"));
        QCOMPARE(cells.value("E3"), QString("s:BCG\\2"));
        QCOMPARE(cells.value("F3"), QString("n:46143"));  // 01-05-2026 as Excel's day number
        QVERIFY(isDate("F3"));
        QVERIFY(!isDate("A3"));
        QCOMPARE(cells.value("H3"), QString("s:Imunisasi"));
        QCOMPARE(cells.value("I3"), QString("n:3"));
        // The shown "95.000,55" is written as the number 95000.55.
        QCOMPARE(cells.value("J3"), QString("n:95000.55"));
        QCOMPARE(cells.value("K3"), QString("n:285001.65"));
        QCOMPARE(cells.value("L3"), QString("s:< 3 bulan"));
        // row 2: quotes kept in text, thousands read as such, an empty cell left empty
        QCOMPARE(cells.value("B2"), QString("s:Amoksisilin \"500\" mg"));
        QCOMPARE(cells.value("E2"), QString("s:AMX'01"));
        QCOMPARE(cells.value("F2"), QString("n:46082"));
        QCOMPARE(cells.value("I2"), QString("n:1250"));
        // The shown "430.125,00" is written as 430125, without trailing zeros.
        QCOMPARE(cells.value("K2"), QString("n:430125"));
        // The empty Program cell is not written at all.
        QVERIFY(!cells.contains("H2"));

        // a folder that does not exist: a warning, no file, nothing left beside it
        exportRefused(env, *s, dir.filePath(QStringLiteral("tidak ada/stok.xlsx")));
        if (QTest::currentTestFailed()) return;
        // After the refused export the folder holds only the first workbook, so no half-written
        // file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stok ü.xlsx"});
        CHECK_NO_PROBLEMS(env.seams);
    }

    void cellTypesOfTheWorkbook_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("number");  // empty: no number
        QTest::addColumn<QDate>("date");
        QTest::newRow("thousands") << "1.250" << "1250" << QDate();
        QTest::newRow("rupiah") << "430.125,05" << "430125.05" << QDate();
        QTest::newRow("negative") << "-3" << "-3" << QDate();
        QTest::newRow("plain digits") << "125" << "125" << QDate();
        QTest::newRow("a NIP stays text") << "198503122010012003" << "" << QDate();
        // The expected values treat an 18-digit identifier and a leading zero as text, so digits
        // that are not amounts keep their form.
        QTest::newRow("a leading zero stays text") << "00123" << "" << QDate();
        // A point must be followed by three digits to count as thousands, so "0.5" and "1.25" stay
        // text.
        QTest::newRow("a dose with a point") << "0.5" << "" << QDate();
        QTest::newRow("broken thousands") << "1.25" << "" << QDate();
        QTest::newRow("day with dashes") << "29-02-2024" << "" << QDate(2024, 2, 29);
        QTest::newRow("day with slashes") << "01/03/2026" << "" << QDate(2026, 3, 1);
        // A date-shaped text that names no real day is neither a date nor a number.
        QTest::newRow("no such day") << "30-02-2026" << "" << QDate();
        QTest::newRow("text") << "SP/1" << "" << QDate();
    }
    void cellTypesOfTheWorkbook() {
        QFETCH(QString, shown);
        QFETCH(QString, number);
        QFETCH(QDate, date);
        // An empty optional means the cell is written as text.
        const std::optional<double> n = gridexport::numberOf(shown);
        QCOMPARE(n.has_value(), !number.isEmpty());
        if (n) QCOMPARE(*n, number.toDouble());
        QCOMPARE(gridexport::dateOf(shown), date);
    }

    // Every list of the ribbon and every line list has "Export", which saves its own grid under its page
    // caption (characters a file name may not hold become "-").
    void everyListExportsItsGrid_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");  // the line list of a document kind; -1 for the ribbon's screen itself
        // Every command that opens a page, except "actLaporan", whose exports are covered above,
        // and "actMonitoring".
        for (const commands::Command& c : commands::table())
            if (c.opens == commands::Opens::Page && c.action != "actLaporan" && c.action != "actMonitoring")
                QTest::newRow(qPrintable(c.action)) << c.action << -1;
        // One row for the line list of each document kind.
        for (int k = 0; k < kDocKindCount; ++k)
            QTest::newRow(qPrintable("lines " + QString::number(k))) << QString() << k;
    }
    void everyListExportsItsGrid() {
        QFETCH(QString, action);
        QFETCH(int, kind);
        FakeEnv env;
        env.logIn();
        // kind < 0 builds the command's own screen; otherwise it builds the kind's line-list
        // screen.
        std::unique_ptr<QDialog> d(kind < 0 ? commands::find(action)->create(env.main.get())
                                            : docKind(DocKindId(kind)).line.newDetail(env.main.get()));
        auto* screen = qobject_cast<PageScreen*>(d.get());
        QVERIFY(screen);
        // The line-list caption holds ':' and '/', which fileName must turn into '-'.
        const QString caption = kind < 0 ? commands::find(action)->pageCaption : QStringLiteral("Baris: a/b");
        screen->setPageCaption(caption);
        auto* grid = screen->findChild<StringGrid*>(QStringLiteral("sgData"));
        QVERIFY(grid);
        // Replaces the grid's contents: column 0 hidden with width zero, and two shown columns of
        // width 50.
        grid->setColCount(3);
        grid->setRowCount(2);
        grid->setColWidth(0, 0);
        for (int c = 0; c < 3; ++c) {
            grid->setColWidth(c, c == 0 ? 0 : 50);
            grid->setCell(c, 0, QStringLiteral("H%1").arg(c));
            grid->setCell(c, 1, QStringLiteral("v;%1").arg(c));
        }
        QTemporaryDir dir;
        env.seams.saveAnswers = {dir.filePath("x.csv")};
        auto* b = screen->findChild<QPushButton*>(QStringLiteral("btExport"));
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("Export"));
        b->click();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.saveAsked, QStringList{"Simpan Data|" + gridexport::fileName(caption) + ".csv|CSV (*.csv);;Excel (*.xlsx)"});
        QFile f(dir.filePath("x.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only H1 and H2 are written, with the hidden H0 dropped, and a value holding ';' is
        // wrapped in quotes.
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBFH1;H2\r\n\"v;1\";\"v;2\"\r\n"));
        // The export reads the grid only, so nothing reaches the driver.
        QVERIFY(env.fake->events.isEmpty());
    }

    void amountsOfTheTotals_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("shown");
        // centsOf parses the plain amount into whole cents, and rupiahText groups thousands with
        // '.' and writes two decimals after ','. For example, "12500" is 1250000 cents, shown as
        // "Rp. 12.500,00".
        QTest::newRow("whole") << "12500" << qint64(1250000) << "Rp. 12.500,00";
        QTest::newRow("one place") << "0.5" << qint64(50) << "Rp. 0,50";
        QTest::newRow("two places") << "1234567.89" << qint64(123456789) << "Rp. 1.234.567,89";
        QTest::newRow("negative") << "-3.07" << qint64(-307) << "Rp. -3,07";
        // 9223372036854758 cents is above 2^53, beyond which a double no longer holds every
        // integer, so the parse must work in integers to keep the last cent.
        QTest::newRow("beyond a double's exact cents") << "92233720368547.58" << qint64(9223372036854758)
                                                       << "Rp. 92.233.720.368.547,58";
    }
    void amountsOfTheTotals() {
        QFETCH(QString, plain);
        QFETCH(qint64, cents);
        QFETCH(QString, shown);
        QCOMPARE(centsOf(plain), cents);
        QCOMPARE(rupiahText(cents), shown);
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
