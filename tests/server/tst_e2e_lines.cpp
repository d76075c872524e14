// From login to stock on the reference server with demo data, through the real screens: a procurement
// document with its lines, approved; its batches in the unit's stock picker; part of them allocated out and
// approved; the balances read; and the lines of the approved document refused. The steps run in order and
// share what the earlier ones made; every run uses its own batch codes and document numbers.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "app/commands.h"
#include "lookups/picker.h"
#include "lookups/pilihsediaan.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/controls.h"
#include "widgets/dateedit.h"
#include "transactions/detailedit.h"
#include "transactions/lines.h"
#include "transactions/transedit.h"
#include "transactions/translist.h"
#include "widgets/stringgrid.h"

namespace {

// Name of the login unit: logIn expects the user to belong to it, and balance() sums stock only
// for batches held by it.
const QString kUnit = QStringLiteral("Instalasi Farmasi Dinas Kesehatan");
const QString kAmoks = QStringLiteral("Amoksisilin Kapsul 500 mg");
const QString kAkarbose = QStringLiteral("Akarbose Tablet 50 mg");
// The exact message expected when deleting a line of a document that is no longer a draft;
// linesOfAnApprovedDocumentAreRefused compares it as the first message shown.
const QString kDraftOnly = QStringLiteral("Data hanya bisa dihapus ketika masih berstatus DRAFT!");

// The whole row of the grid, by caption.
QMap<QString, QString> rowOf(StringGrid* g, int r) {
    // Row 0 of a StringGrid holds the captions, so the map is keyed by caption; columns with an
    // empty caption are skipped, and a repeated caption keeps the rightmost column's value.
    QMap<QString, QString> m;
    for (int c = 0; c < g->colCount(); ++c)
        if (!g->cell(c, 0).isEmpty()) m[g->cell(c, 0)] = g->cell(c, r);
    return m;
}

}  // namespace

// The private slots run in declaration order and rely on each other: logIn sets the user, and
// later slots select the procurement and allocation documents made by earlier ones.
class TestE2eLines : public QObject {
    Q_OBJECT

    Seams* seams = nullptr;
    // Created in initTestCase against the reference server and released after main in
    // cleanupTestCase.
    std::unique_ptr<Tdm> data;
    std::unique_ptr<TfMain> main;
    // All five are derived once from a random tag in initTestCase, so a rerun does not collide
    // with batch codes or document numbers left by previous runs.
    QString tag, batchA, batchB, pengadaanNo, alokasiNo;
    QStringList problems;  // what a lookup handler could not find

    // A lookup as the user uses it: the keyword (searched when not empty), the row whose column holds the
    // text, then "Pilih". Each row it saw is kept in `seen` when given.
    std::function<int(QDialog*)> pick(const QString& keyword, int col, const QString& text,
                                      QList<QMap<QString, QString>>* seen = nullptr) {
        // Arguments are captured by copy because the handler runs later, when the lookup dialog
        // opens, after pick itself has returned.
        return [=, this](QDialog* d) {
            auto* picker = qobject_cast<PickerDialog*>(d);
            if (!keyword.isEmpty()) {
                d->findChild<QLineEdit*>("edKeyword")->setText(keyword);
                picker->search();
            }
            auto* g = d->findChild<StringGrid*>();
            if (seen)
                for (int r = 1; r < g->rowCount(); ++r) seen->append(rowOf(g, r));
            // rowWith yields a negative row when no row holds the text; the handler then records a
            // problem and rejects the dialog, and cleanup fails the slot with that problem.
            const int r = rowWith(g, col, text);
            if (r < 0) {
                problems << QStringLiteral("%1: no row with '%2'").arg(d->metaObject()->className(), text);
                return int(QDialog::Rejected);
            }
            g->setRow(r);
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == "Pilih") b->click();
            // The result after clicking "Pilih" is returned so the caller sees whether the lookup
            // accepted the choice.
            return d->result();
        };
    }

    // Runs a ribbon command and drives the screen it shows.
    void withScreen(const QString& action, const std::function<void(TransList*)>& drive) {
        // drive is captured by reference, so this handler must run during commands::launch, before
        // withScreen returns; returning Rejected closes the list once drive is done.
        seams->dialogs.push_back([&](QDialog* d) {
            drive(qobject_cast<TransList*>(d));
            return int(QDialog::Rejected);
        });
        QVERIFY(commands::launch(action, main.get()));
    }

    // Selects the document with the number in the list; false when it is not listed.
    static bool select(TransList* list, const QString& number) {
        // Row 0 is the caption row, so only r > 0 is a document; a miss leaves the current row
        // untouched and returns false.
        const int r = rowWith(list->sgData, list->kind().grid.columnOf("trans_no"), number);
        if (r > 0) list->sgData->setRow(r);
        return r > 0;
    }

    // Creates a document through the list's header dialog: the counterpart picked by name, number, note.
    void createDocument(TransList* list, const QString& counterpart, const QString& number) {
        // Handlers are queued in the order the dialogs open: the header dialog first, then the
        // counterpart lookup that its btPilih opens.
        seams->dialogs.push_back([&](QDialog* d) {
            auto* e = qobject_cast<TransEdit*>(d);
            e->btPilih->click();
            e->edSBBK->setText(number);
            e->edKeterangan->setText("Uji ujung ke ujung " + tag);
            e->btSimpan->click();
            return e->result();
        });
        // Column 2 of the counterpart lookup holds the name matched against counterpart.
        seams->dialogs.push_back(pick(QString(), 2, counterpart));
        list->btTambahClick();
    }

    // Opens the selected document's line list and drives it.
    void withLines(TransList* list, const std::function<void(TransDetail*)>& drive) {
        // As in withScreen, drive is captured by reference and must run while btDetail's click is
        // still in progress.
        seams->dialogs.push_back([&](QDialog* d) {
            drive(qobject_cast<TransDetail*>(d));
            return int(QDialog::Rejected);
        });
        list->btDetail->click();
    }

    // Adds an inbound line through the line dialog, choosing sediaan, PBF and principal in their lookups.
    void addInbound(TransDetail* lines, const QString& sediaan, const QString& batch, int qty, const QString& harga,
                    const QString& atribusi) {
        // Each lookup handler is queued just before the click that opens its lookup, so it is the
        // next handler when that dialog appears.
        seams->dialogs.push_back([=, this](QDialog* d) {
            auto* in = qobject_cast<InboundLineEdit*>(d);
            // The first 20 characters of the name serve as the search keyword; the row is then
            // chosen by the full name in column 2.
            seams->dialogs.push_back(pick(sediaan.left(20), 2, sediaan));
            in->btPilihSediaan->click();
            seams->dialogs.push_back(pick(QString(), 2, "PT Antarmitra Sembada"));
            in->btPilihPBF->click();
            seams->dialogs.push_back(pick(QString(), 2, "PT Dexa Medica"));
            in->btPilihPrincipal->click();
            in->edKodeBatch->setText(batch);
            in->esdTanggalKadaluarsa->setDate(QDate(2030, 12, 31));
            in->edJumlah->setValue(qty);
            in->edHargaFaktur->setText(harga);
            in->edAtribusi->setText(atribusi);
            in->btSimpan->click();
            return in->result();
        });
        lines->btTambah->click();
    }

    // Sums the quantities of every stock row of the login unit for the batch; with no such row SUM
    // is NULL and -1 is returned, which distinguishes a missing batch from a zero balance.
    qint64 balance(const QString& batch) {
        // SET NAMES utf8mb4 runs first because batchB contains a non-ASCII character, and
        // sqlString quotes the values because batchB also contains a single quote.
        return rootSql(
                   "SET NAMES utf8mb4; SELECT IFNULL(SUM(k.stok_jumlah), -1) FROM stok k JOIN unit u ON u.unit_uuid = "
                   "k.stok_unit "
                   "WHERE u.unit_nama = " +
                   sqlString(kUnit) + " AND k.stok_batch = " + sqlString(batch))
            .value(0)
            .toLongLong();
    }

private slots:
    void initTestCase() {
        // A six-digit number from [100000, 999999), for example 482913, gives batchA
        // "E2E-482913-A" and pengadaanNo "E2E/PGD/482913".
        tag = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
        batchA = "E2E-" + tag + "-A";
        // The quote and the non-ASCII character make the batch code pass through SQL quoting and
        // character encoding on its way to and from the server.
        batchB = "E2E-" + tag + "-B 'ß'";
        pengadaanNo = "E2E/PGD/" + tag;
        alokasiNo = "E2E/AK/" + tag;
        seams = new Seams;
        data = std::make_unique<Tdm>(std::make_unique<MariaDbDriver>(), testServerParams());
        main = std::make_unique<TfMain>();
    }
    void cleanupTestCase() {
        // Torn down in reverse order of creation: the main window before data, and seams last.
        main.reset();
        data.reset();
        delete seams;
    }
    void init() {
        // Only messages, shown screens and problems are cleared, so each slot's comparisons see
        // just its own; queued dialogs and answers are not cleared.
        seams->messages.clear();
        seams->shown.clear();
        problems.clear();
    }
    void cleanup() {
        // After every slot: no problem recorded by the seams or by a lookup handler, and data->fdx
        // must not be active.
        CHECK_NO_PROBLEMS(*seams);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QVERIFY(!data->fdx.active());
    }

    void logIn() {
        main->edUsername->setText("198503122010012003");
        main->edPassword->setText("Farmasi#2024");
        main->btnLoginClick();
        // Any message during login counts as a failed login; later slots check user_uuid first so
        // they fail at once if this slot did not log in.
        QVERIFY(seams->messages.isEmpty());
        QCOMPARE(main->user_unit_nama, kUnit);
        QVERIFY(!main->user_uuid.isEmpty());
    }

    void procurementWithLines() {
        QVERIFY(!main->user_uuid.isEmpty());
        QMap<QString, QString> lineA, lineB;
        QStringList heading, totals, afterChange;
        int rows = -1;
        withScreen("actPengadaan", [&](TransList* list) {
            createDocument(list, "APBD Kota", pengadaanNo);
            // When the document is not listed, drive returns early and the comparisons after
            // withScreen fail on the empty values.
            if (!select(list, pengadaanNo)) return;
            withLines(list, [&](TransDetail* lines) {
                heading = {lines->pageCaption(), lines->lbNamaUnit->text(), lines->lbSBBK->text(),
                           lines->lbCounterpart->text()};
                addInbound(lines, kAmoks, batchA, 100, "12500", "10");
                addInbound(lines, kAkarbose, batchB, 40, "2000.5", "0");
                StringGrid* g = lines->sgData;
                // One less than rowCount because row 0 holds the captions.
                rows = g->rowCount() - 1;
                const int a = rowWith(g, colOf(g, "KODE BATCH"), batchA);
                const int b = rowWith(g, colOf(g, "KODE BATCH"), batchB);
                if (a > 0) lineA = rowOf(g, a);
                if (b > 0) lineB = rowOf(g, b);
                totals = {lines->lbNominalObat->text(), lines->lbNominalKimia->text(),
                          lines->lbNominalKeseluruhan->text(), lines->lbJumlah->text()};
                // The quantity of line A changed through the dialog: every field is sent again.
                if (a > 0) g->setRow(a);
                // The change dialog opens prefilled from the selected line; the fields are read
                // before only the quantity is set to 120.
                seams->dialogs.push_back([&](QDialog* d) {
                    auto* in = qobject_cast<InboundLineEdit*>(d);
                    afterChange = {in->lbNamaSediaan->text(), in->lbNamaPBF->text(), in->edKodeBatch->text(),
                                   in->edHargaFaktur->text(), in->edAtribusi->text()};
                    in->edJumlah->setValue(120);
                    in->btSimpan->click();
                    return in->result();
                });
                lines->btUbah->click();
                // Read after the change dialog closes: 120 × 13,750 plus line B's 80,020 gives
                // 1,730,020.
                afterChange << lines->lbNominalKeseluruhan->text();
            });
        });
        // The line dialog opens three times, for two additions and one change; only the additions
        // open the three lookups.
        QCOMPARE(seams->shown,
                 (QStringList{"TftPengadaan", "TftPengadaan_Edit", "TfPilihSumberDana", "TftPengadaan_Detail",
                              "TftPengadaan_Detail_Edit", "TfPilihSediaan", "TfPilihPBF", "TfPilihPrincipal",
                              "TftPengadaan_Detail_Edit", "TfPilihSediaan", "TfPilihPBF", "TfPilihPrincipal",
                              "TftPengadaan_Detail_Edit"}));
        // One message for the new header, one for each saved line, one for the change.
        QCOMPARE(
            seams->messages,
            (QList<Message>{information("Berhasil manambahkan data!"), information("Berhasil menyimpan data!"),
                            information("Berhasil menyimpan data!"), information("Berhasil melakukan update data!")}));
        QCOMPARE(heading, (QStringList{"Detail Transaksi Pengadaan", kUnit, pengadaanNo, "APBD Kota"}));
        QCOMPARE(rows, 2);
        QCOMPARE(lineA["NAMA SEDIAAN"], kAmoks);
        QCOMPARE(lineA["PBF/SUPPLYER"], QString("PT Antarmitra Sembada"));
        QCOMPARE(lineA["PRINCIPAL"], QString("PT Dexa Medica"));
        QCOMPARE(lineA["JUMLAH"], QString("100"));
        // The expected figures show attribution 10 on an invoice price of 12,500 adding 1,250 per
        // unit, so 13,750 per unit and 100 × 13,750 = 1,375,000 in total.
        QCOMPARE(lineA["HARGA FAKTUR"], QString("12.500,00"));
        QCOMPARE(lineA["ATRIBUSI @"], QString("1.250,00"));
        QCOMPARE(lineA["HARGA +ATTR"], QString("13.750,00"));
        QCOMPARE(lineA["HARGA TOTAL"], QString("1.375.000,00"));
        QCOMPARE(lineA["KADALUARSA"], QString("31-12-2030"));
        QCOMPARE(lineB["KODE BATCH"], batchB);
        QCOMPARE(lineB["HARGA +ATTR"], QString("2.000,50"));
        // Attribution 0 leaves 2,000.50 per unit; 40 × 2,000.50 = 80,020.
        QCOMPARE(lineB["HARGA TOTAL"], QString("80.020,00"));
        // 1,375,000 + 80,020 = 1,455,020, read before the quantity of line A is changed.
        QCOMPARE(totals, (QStringList{"Rp. 1.455.020,-", "Rp. 0,-", "Rp. 1.455.020,-", "Jumlah data : 2"}));
        QCOMPARE(afterChange, (QStringList{kAmoks, "PT Antarmitra Sembada", batchA, "12500", "10", "Rp. 1.730.020,-"}));
    }

    void approvedBatchesAppearInTheStockPicker() {
        QVERIFY(!main->user_uuid.isEmpty());
        QString status;
        withScreen("actPengadaan", [&](TransList* list) {
            if (!select(list, pengadaanNo)) return;
            // Answers yes to the confirmation that Draft2Click asks before changing the status.
            seams->answers.push_back(true);
            list->Draft2Click();
            // The document is selected again before the status is read, so the status comes from
            // its own row rather than whichever row is current.
            if (!select(list, pengadaanNo)) return;
            status = rowOf(list->sgData, list->sgData->row())["STATUS"];
        });
        QCOMPARE(status, QString("DISETUJUI"));
        // 120 rather than 100, because the approved quantity is the one set through the change
        // dialog.
        QCOMPARE(balance(batchA), 120);
        QCOMPARE(balance(batchB), 40);

        // The stock picker of an outbound line lists each batch of the login unit with its values.
        QList<QMap<QString, QString>> seen;
        // A line dialog created directly, without a document, to drive its stock lookup; column 3
        // of that lookup holds the batch code.
        TftAlokasiKeluar_Detail_Edit caller;
        seams->dialogs.push_back(pick(kAmoks.left(20), 3, batchA, &seen));
        caller.btPilihSediaan->click();
        QMap<QString, QString> a;
        for (const auto& row : seen)
            if (row["BATCH"] == batchA) a = row;
        QCOMPARE(a["NAMA SEDIAAN"], kAmoks);
        QCOMPARE(a["KADALUARSA"], QString("31-12-2030"));
        QCOMPARE(a["HARGA @"], QString("13.750,00"));
        QCOMPARE(a["JUMLAH"], QString("120"));
        QCOMPARE(a["SUMBER DANA"], QString("APBD Kota"));
        QCOMPARE(caller.lbKodeBatch->text(), batchA);
        // Only the first word of the stock label is compared.
        QCOMPARE(caller.lbJumlahStok->text().section(' ', 0, 0), QString("120"));
    }

    void allocateOutAndReadTheBalances() {
        QVERIFY(!main->user_uuid.isEmpty());
        QMap<QString, QString> line;
        QString status, refusal;
        withScreen("actAlokasiKeluar", [&](TransList* list) {
            createDocument(list, "Puskesmas Sukajadi", alokasiNo);
            if (!select(list, alokasiNo)) return;
            withLines(list, [&](TransDetail* lines) {
                // 1000 comes first and is more than the 120 in stock, so the server refuses it; 30
                // is then saved as the only line for batchA.
                for (const int qty : {1000, 30}) {
                    // qty is copied into the handler because the loop variable changes before a
                    // later handler runs.
                    seams->dialogs.push_back([&, qty](QDialog* d) {
                        auto* out = qobject_cast<OutboundLineEdit*>(d);
                        seams->dialogs.push_back(pick(kAmoks.left(20), 3, batchA));
                        out->btPilihSediaan->click();
                        out->edJumlahDiproses->setValue(qty);
                        out->btSimpan->click();
                        // value() yields an empty message when none was shown, so an absent
                        // refusal fails the check after withScreen instead of reading out of
                        // range.
                        if (qty == 1000) refusal = seams->messages.value(seams->messages.size() - 1).text;
                        return out->result();
                    });
                    lines->btTambah->click();
                }
                StringGrid* g = lines->sgData;
                const int r = rowWith(g, colOf(g, "KODE BATCH"), batchA);
                if (r > 0) line = rowOf(g, r);
            });
            if (!select(list, alokasiNo)) return;
            seams->answers.push_back(true);
            list->Draft2Click();
            if (!select(list, alokasiNo)) return;
            status = rowOf(list->sgData, list->sgData->row())["STATUS"];
        });
        // More than the batch holds is refused by the server, with what it holds.
        QVERIFY2(refusal.startsWith("Jumlah melebihi stok sediaan " + kAmoks + " batch " + batchA + ": tersedia 120"),
                 qPrintable(refusal));
        QCOMPARE(line["NAMA SEDIAAN"], kAmoks);
        QCOMPARE(line["JUMLAH"], QString("30"));
        QCOMPARE(line["HARGA PEROLEHAN"], QString("13.750,00"));
        // 30 × 13,750 = 412,500, at the unit price including attribution from the procurement.
        QCOMPARE(line["HARGA TOTAL"], QString("412.500,00"));
        QCOMPARE(line["KADALUARSA"], QString("31-12-2030"));
        QCOMPARE(status, QString("DISETUJUI"));
        // 120 − 30 = 90 once the allocation is approved; batchB is untouched.
        QCOMPARE(balance(batchA), 90);
        QCOMPARE(balance(batchB), 40);

        // The picker shows the balance after the approval.
        QList<QMap<QString, QString>> seen;
        TftAlokasiKeluar_Detail_Edit caller;
        seams->dialogs.push_back(pick(kAmoks.left(20), 3, batchA, &seen));
        caller.btPilihSediaan->click();
        QCOMPARE(caller.lbJumlahStok->text().section(' ', 0, 0), QString("90"));
    }

    void linesOfAnApprovedDocumentAreRefused() {
        QVERIFY(!main->user_uuid.isEmpty());
        QString serverRefusal;
        int rows = -1;
        withScreen("actPengadaan", [&](TransList* list) {
            if (!select(list, pengadaanNo)) return;
            withLines(list, [&](TransDetail* lines) {
                // Row 1 is the first line under the caption row.
                lines->sgData->setRow(1);
                lines->btHapus->click();  // refused before any confirmation
                lines->btTambah->click();  // refused before the line dialog opens
                // Queued for the change dialog only: the two refusals above open no line dialog,
                // so this handler is the next one used.
                seams->dialogs.push_back([&](QDialog* d) {
                    auto* in = qobject_cast<InboundLineEdit*>(d);
                    in->edJumlah->setValue(1);
                    in->btSimpan->click();
                    // The last message shown after saving is the server's refusal of the change.
                    serverRefusal = seams->messages.value(seams->messages.size() - 1).text;
                    return in->result();
                });
                lines->btUbah->click();
                // Reloads the lines so the count shows the server still holds exactly the two
                // lines.
                lines->btFilterClick();
                rows = lines->sgData->rowCount() - 1;
            });
        });
        // The two client-side refusals come first, in the order of the clicks, and the server's
        // refusal is third, making three messages in all.
        QCOMPARE(seams->messages.value(0), information(kDraftOnly));
        QCOMPARE(seams->messages.value(1),
                 information("Data sediaan hanya bisa ditambah ketika transaksi masih berstatus DRAFT!"));
        QCOMPARE(seams->shown.count("TftPengadaan_Detail_Edit"), 1);  // only the one of "Ubah"
        QCOMPARE(serverRefusal,
                 QString("Transaksi ini berstatus DISETUJUI. Ubah dulu status transaksi menjadi \"Draft\" "
                         "sebelum menambah, mengubah atau menghapus data sediaan!"));
        QCOMPARE(seams->messages.size(), 3);
        QCOMPARE(rows, 2);
        // Still 90, so the refused change did not touch the stock.
        QCOMPARE(balance(batchA), 90);
    }
};

QTEST_MAIN(TestE2eLines)
#include "tst_e2e_lines.moc"
