// The sediaan picker against the recording fake driver: both modes' searches and grids, the count title,
// the keys of the keyword edit, and the table of values written into its callers (test-only line dialogs
// registered through the same registration the line dialogs use).
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "lookups/pilihsediaan.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

// Stands for an inbound line dialog.
class TstBarisMasuk : public QDialog, public CurrentInstance<TstBarisMasuk> {
    Q_OBJECT
public:
    // Each field starts with its own placeholder value, so a test can tell which fields a choice
    // overwrote and which it left alone.
    TstBarisMasuk() {
        lbNamaSediaan = new QLabel(QStringLiteral("lama"), this);
        lbNamaPBF = new QLabel(QStringLiteral("PBF lama"), this);
        edBatch = new QLineEdit(QStringLiteral("B-lama"), this);
    }
    QLabel* lbNamaSediaan;
    QLabel* lbNamaPBF;
    QLineEdit* edBatch;
    // The identifiers are plain members next to the labels; a catalogue choice is expected to set
    // sediaan_uuid and leave pbf_uuid as it was.
    QString sediaan_uuid = QStringLiteral("s-lama");
    QString pbf_uuid = QStringLiteral("pbf-lama");
};

// Stands for an outbound line dialog that takes a batch from the unit's stock.
class TstBarisKeluar : public QDialog, public CurrentInstance<TstBarisKeluar> {
    Q_OBJECT
public:
    TstBarisKeluar() {
        // Walks the addresses of the six label pointers so that each label is created with the
        // same placeholder text and parented to the dialog.
        for (QLabel** l :
             {&lbNamaSediaan, &lbKodeBatch, &lbSumberDana, &lbHargaPerolehan, &lbTanggalKadaluarsa, &lbJumlahStok})
            *l = new QLabel(QStringLiteral("lama"), this);
        // The quantity starts at "7", and stockWriteBack expects it still to be "7" after a
        // choice, so a chosen batch must never overwrite what the user typed.
        edJumlah = new QLineEdit(QStringLiteral("7"), this);
    }
    QLabel *lbNamaSediaan, *lbKodeBatch, *lbSumberDana, *lbHargaPerolehan, *lbTanggalKadaluarsa, *lbJumlahStok;
    QLineEdit* edJumlah;
    // A stock choice sets both identifiers: sediaan_uuid from the result's sed_uuid and
    // sumberdana_uuid from its sed_sumberdana.
    QString sediaan_uuid = QStringLiteral("s-lama");
    QString sumberdana_uuid = QStringLiteral("d-lama");
};

namespace {
// In catalogue mode the grid puts sed_uuid in column 0 (width 0), the running number in column 1,
// and the three remaining result columns in columns 2 to 4, in this order.
const QStringList kCatalogueCols{"sed_uuid", "sed_nama", "jenis_nama", "satuan_nama"};
// The quote, the backslash and the non-ASCII letters check that values reach the grid and the
// caller unchanged.
const QList<QStringList> kCatalogueRows{{"s1", "Amoksisilin 500 mg", "Tablet", "Strip"},
                                        {"s2", "Parasetamol Sirup 60 ml 'anak'", "Sirup", "Botol"},
                                        {"s3", "Vaksin BCG \\ ÄÖÜ", "Vaksin", "Vial"}};
// In stock mode grid column 2 shows result column 1, and each grid column c from 3 to 12 shows
// result column c - 1; jenis_nama, the thirteenth result column, has no grid column.
const QStringList kStockCols{"sed_uuid",
                             "sed_nama",
                             "sed_batch",
                             "ed_formatted",
                             "nilai_perolehan_formatted",
                             "jumlah_stok_formatted",
                             "jumlah_nilai_stok",
                             "dana_nama",
                             "sed_sumberdana",
                             "jumlah_stok",
                             "nilai_perolehan",
                             "satuan_nama",
                             "jenis_nama"};
// The first two rows share sediaan s1 but differ in batch and fund, so a write-back must take its
// values from the chosen row and not the first row of that sediaan; the formatted and raw amounts
// also differ ("1.250" against "1250").
const QList<QStringList> kStockRows{{"s1", "Amoksisilin 500 mg", "AMX01", "01-02-2027", "1.250,00", "100", "125.000,00",
                                     "APBD", "d1", "100", "1250", "Strip", "Tablet"},
                                    {"s1", "Amoksisilin 500 mg", "AMX02", "01-08-2027", "1.300,00", "1.250",
                                     "1.625.000,00", "DAK", "d2", "1250", "1300", "Strip", "Tablet"},
                                    {"s2", "Parasetamol Sirup", "PCT 'x'", "31-12-2026", "9.000,50", "12", "108.006,00",
                                     "JKN", "d3", "12", "9000.5", "Botol", "Sirup"}};

// The two caller ids registered in initTestCase; an id is inside the table only if it matches one
// of these exactly.
const QString kMasuk = QStringLiteral("tstBarisMasuk");
const QString kKeluar = QStringLiteral("tstBarisKeluar");

// Builds the picker with a known title and caller id but neither shows nor searches, so a test can
// drive the search itself and check whether the title changed.
std::unique_ptr<TfPilihSediaan> picker(const QString& id) {
    auto d = std::make_unique<TfPilihSediaan>();
    d->setWindowTitle("Pilih Sediaan");
    d->pemanggil = id;
    return d;
}

// Sends one press and release of the key to the widget, just as a user's keystroke would arrive.
void key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}
}  // namespace

class TestPilihSediaan : public QObject {
    Q_OBJECT
private slots:
    // Registers the two test dialogs once for the whole run, before every test; the registration
    // used for an id decides the picker's mode, the catalogue search for kMasuk and the unit stock
    // search for kKeluar.
    void initTestCase() {
        lookup::registerCatalogueCaller<TstBarisMasuk>(kMasuk);
        lookup::registerStockCaller<TstBarisKeluar>(kKeluar);
    }

    // Only constructing the picker must do no database work at all, hence the empty event log at
    // the end.
    void layout() {
        FakeEnv env;
        TfPilihSediaan d;
        QCOMPARE(d.size(), QSize(966, 549));
        QCOMPARE(d.pemanggil, QString());
        QCOMPARE(d.findChild<QLineEdit*>("edKeyword"), d.edKeyword);
        QCOMPARE(d.findChild<QPushButton*>("btCari")->text(), QString("Cari Data"));
        QCOMPARE(d.findChild<QPushButton*>("btPilih")->text(), QString("Pilih"));
        QCOMPARE(d.findChild<StringGrid*>("sgData"), d.sgData);
        QVERIFY(env.fake->events.isEmpty());
    }

    // Each row gives the exact procedure text, its parameter names in order, and the caption and
    // width of every grid column for one mode.
    void searchOfEachMode_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("catalogue") << kMasuk << "CALL `pilihSediaan`(:var_a) " << QStringList{"var_a"}
                                   << QStringList{"", "No.", "NAMA SEDIAAN", "JENIS", "SATUAN"}
                                   << QList<int>{0, 30, 350, 110, 110};
        QTest::newRow("unit stock")
            << kKeluar << "CALL `pilihSediaan_unit_Now`(:var_unit, :var_a) " << QStringList{"var_unit", "var_a"}
            << QStringList{"",       "No.",         "NAMA SEDIAAN", "BATCH", "KADALUARSA", "HARGA @",
                           "JUMLAH", "HARGA TOTAL", "SUMBER DANA",  "",      "",           "",
                           ""}
            << QList<int>{0, 30, 270, 110, 90, 80, 80, 90, 170, 0, 0, 0, 0};
    }
    // One search per mode, checking the call, the connection's lifetime, the count title and the
    // whole grid against the queued rows.
    void searchOfEachMode() {
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(QStringList, params);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, widths);
        const bool stock = id == kKeluar;
        FakeEnv env;
        // The unit id holds a quote, and the call text stays a fixed placeholder string, which
        // shows that the unit reaches the server as a bound parameter.
        env.logIn("u-admin", "unit-gudang'1", "Gudang Farmasi");
        auto d = picker(id);
        // Leading and trailing blanks, a quote, a backslash and umlauts; the test expects the
        // keyword to arrive as var_a untrimmed and unescaped.
        const QString keyword = QStringLiteral("  amok'si\\lin ÄÖ ");
        typeText(d->edKeyword, keyword);
        // The queued result is handed to the next call the picker makes, so it must be queued
        // before the click.
        env.fake->queueRows(stock ? kStockCols : kCatalogueCols, stock ? kStockRows : kCatalogueRows);
        d->btCari->click();

        QCOMPARE(env.fake->calls.size(), 1);
        const auto& call = env.fake->calls[0];
        QCOMPARE(call.text, text);
        QVERIFY(call.open);
        QCOMPARE(call.paramNames(), params);
        QCOMPARE(call.param("var_a"), keyword);
        if (stock) QCOMPARE(call.param("var_unit"), QString("unit-gudang'1"));  // the login unit
        QCOMPARE(env.fake->events.first(), QString("connect"));
        QCOMPARE(env.fake->events.last(), QString("close"));
        // The connection is opened for the search and closed after it, with nothing left open
        // between searches.
        QVERIFY(!env.connectionActive());
        QVERIFY(env.seams.messages.isEmpty());

        // The count is the number of result rows (3 here), followed by a trailing blank.
        QCOMPARE(d->windowTitle(), QString("Pilih Data Sediaan | Jumlah data 3 "));
        StringGrid* g = d->sgData;
        // Four rows are the header plus three records; the key and number columns stay fixed on
        // the left.
        QCOMPARE(g->colCount(), captions.size());
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->fixedCols(), 2);
        QCOMPARE(g->fixedRows(), 1);
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(g->cell(c, 0), captions[c]);
            QCOMPARE(g->colWidth(c), widths[c]);  // nothing auto-sized
        }
        const QList<QStringList>& rows = stock ? kStockRows : kCatalogueRows;
        // Grid row r shows result row r - 1, and column 1 numbers the records from 1, so the third
        // record reads "3".
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(g->cell(0, r), rows[r - 1][0]);
            QCOMPARE(g->cell(1, r), QString::number(r));
            QCOMPARE(g->cell(2, r), rows[r - 1][1]);
            if (stock) {
                for (int c = 3; c <= 12; ++c) QCOMPARE(g->cell(c, r), rows[r - 1][c - 1]);
            } else {
                QCOMPARE(g->cell(3, r), rows[r - 1][2]);
                QCOMPARE(g->cell(4, r), rows[r - 1][3]);
            }
        }
        // After a search the first record, not the header, is current.
        QCOMPARE(g->row(), 1);
    }

    // The fixed widths are the least a column gets: a long name or a large amount widens its own column, so
    // that no value is cut short; the other columns keep their widths.
    void longValuesWidenTheirColumns() {
        // Row 2's name and total amount are made longer than their fixed widths of 270 and 90
        // pixels.
        FakeEnv env;
        env.logIn();
        auto d = picker(kKeluar);
        QList<QStringList> rows = kStockRows;
        rows[1][1] = "Reagen Golongan Darah Anti-A, Anti-B, Anti-D 3 x 10 ml";
        rows[1][6] = "1.234.567.890.123,00";
        env.fake->queueRows(kStockCols, rows);
        d->btCari->click();
        StringGrid* g = d->sgData;
        const QFontMetrics fm(g->font());
        QVERIFY(g->colWidth(2) > 270);
        // A widened column is the text's advance in the grid's font plus 15 pixels, which leaves
        // room for the style's 8 pixels of margin.
        QCOMPARE(g->colWidth(2), fm.horizontalAdvance(rows[1][1]) + 15);
        QVERIFY(g->colWidth(7) > 90);
        QCOMPARE(g->colWidth(7), fm.horizontalAdvance(rows[1][6]) + 15);
        // -1 marks the two widened columns, which are checked above, so only the others are
        // compared with their fixed widths.
        const QList<int> kept{0, 30, -1, 110, 90, 80, 80, -1, 170, 0, 0, 0, 0};
        QStringList cut;
        for (int c = 0; c < g->colCount(); ++c) {
            if (kept[c] >= 0) QCOMPARE(g->colWidth(c), kept[c]);
            // Zero-width columns are hidden, so their text cannot be cut and is skipped.
            if (g->colWidth(c) == 0) continue;
            // The cell's text margins of the style: 4 pixels either side.
            for (int r = 0; r < g->rowCount(); ++r)
                if (fm.horizontalAdvance(g->cell(c, r)) > g->colWidth(c) - 8) cut << g->cell(c, r);
        }
        QCOMPARE(cut, QStringList{});
    }

    void noMatchGivesCountZeroAndTheEmptyShape_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("catalogue") << kMasuk;
        QTest::newRow("unit stock") << kKeluar;
    }
    // The first search fills the grid, so the second, empty one proves that a result with no rows
    // replaces what was shown rather than leaving it.
    void noMatchGivesCountZeroAndTheEmptyShape() {
        QFETCH(QString, id);
        FakeEnv env;
        auto d = picker(id);
        const QStringList& cols = id == kKeluar ? kStockCols : kCatalogueCols;
        env.fake->queueRows(cols, id == kKeluar ? kStockRows : kCatalogueRows);
        d->btCariClick();
        env.fake->queueRows(cols, {});
        d->btCariClick();
        // With no rows the title reads 0, and the grid shrinks to two zero-width columns, one row
        // and one fixed column, with no header captions.
        QCOMPARE(d->windowTitle(), QString("Pilih Data Sediaan | Jumlah data 0 "));
        QCOMPARE(d->sgData->colCount(), 2);
        QCOMPARE(d->sgData->rowCount(), 1);
        QCOMPARE(d->sgData->fixedCols(), 1);
        QCOMPARE(d->sgData->fixedRows(), 0);
        QCOMPARE(d->sgData->colWidth(0), 0);
        QCOMPARE(d->sgData->colWidth(1), 0);
        QCOMPARE(d->sgData->cell(0, 0), QString());
        QVERIFY(env.seams.messages.isEmpty());
    }

    void callerOutsideTheTableMakesNoCall_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        // Differs from kMasuk only in case, so the caller lookup is case-sensitive.
        QTest::newRow("other case") << "TSTBARISMASUK";
        QTest::newRow("a simple lookup's caller") << "TfmSediaan_Edit";
        QTest::newRow("not a line dialog") << "ftTidakAda_Detail_Edit";
    }
    // For an id outside the table the search makes no call and opens no connection, and the title
    // and grid stay as they were built.
    void callerOutsideTheTableMakesNoCall() {
        QFETCH(QString, id);
        FakeEnv env;
        auto d = picker(id);
        d->btCariClick();
        QVERIFY(env.fake->calls.isEmpty());
        QCOMPARE(d->windowTitle(), QString("Pilih Sediaan"));
        // Five rows is the size of a freshly built grid, so any search that had run would have
        // changed it.
        QCOMPARE(d->sgData->rowCount(), 5);  // a new grid, untouched
        QVERIFY(env.seams.messages.isEmpty());
        QVERIFY(!env.connectionActive());
    }

    void failedSearchKeepsGridAndTitle_data() {
        QTest::addColumn<bool>("connectFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreachable") << true << "Gagal terhubung ke Sistem !";
        QTest::newRow("server error") << false << "Stok tidak dapat dibaca!";
    }
    // A failed search, whether it fails on connecting or on the server's error, shows one warning
    // and leaves the earlier result, title and current row as they were.
    void failedSearchKeepsGridAndTitle() {
        QFETCH(bool, connectFails);
        QFETCH(QString, message);
        FakeEnv env;
        auto d = picker(kKeluar);
        env.fake->queueRows(kStockCols, kStockRows);
        d->btCariClick();
        // Moves off the first record so the test can see that the failure does not reset the
        // current row.
        d->sgData->setRow(2);
        if (connectFails) {
            env.fake->failConnects(1);
        } else {
            // The server's error text is shown to the user as it comes.
            env.fake->queueError("Stok tidak dapat dibaca!");
        }
        d->btCariClick();
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QCOMPARE(d->windowTitle(), QString("Pilih Data Sediaan | Jumlah data 3 "));
        QCOMPARE(d->sgData->rowCount(), 4);
        QCOMPARE(d->sgData->cell(3, 3), QString("PCT 'x'"));
        QCOMPARE(d->sgData->row(), 2);
        QVERIFY(!env.connectionActive());
    }

    // Both Return and Enter in the keyword edit start a search; neither closes the dialog (result
    // stays 0) nor clears the keyword.
    void enterInTheKeywordSearches() {
        FakeEnv env;
        auto d = picker(kMasuk);
        typeText(d->edKeyword, "para");
        env.fake->queueRows(kCatalogueCols, kCatalogueRows);
        key(d->edKeyword, Qt::Key_Return);
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].param("var_a"), QString("para"));
        QCOMPARE(d->edKeyword->text(), QString("para"));
        QCOMPARE(d->result(), 0);
        key(d->edKeyword, Qt::Key_Enter);
        QCOMPARE(env.fake->calls.size(), 2);
    }

    // Up and Down in the keyword edit move the grid's current row between the first and last
    // record and stop at either end.
    void upAndDownStayWithinTheRecords() {
        FakeEnv env;
        auto d = picker(kMasuk);
        env.fake->queueRows(kCatalogueCols, kCatalogueRows);
        d->btCariClick();
        QCOMPARE(d->sgData->row(), 1);
        key(d->edKeyword, Qt::Key_Up);  // never onto the header row
        QCOMPARE(d->sgData->row(), 1);
        // From record 1, two presses reach record 3, and a third press stays there.
        const QList<int> down{2, 3, 3};
        for (int expected : down) {
            key(d->edKeyword, Qt::Key_Down);
            QCOMPARE(d->sgData->row(), expected);
        }
        key(d->edKeyword, Qt::Key_Up);
        QCOMPARE(d->sgData->row(), 2);
        QVERIFY(d->edKeyword->text().isEmpty());  // the keys move rows, they type nothing

        // After an empty search the current row is 0 and neither key moves it; the unchanged call
        // count shows the keys never search.
        env.fake->queueRows(kCatalogueCols, {});
        d->btCariClick();
        key(d->edKeyword, Qt::Key_Down);
        QCOMPARE(d->sgData->row(), 0);
        key(d->edKeyword, Qt::Key_Up);
        QCOMPARE(d->sgData->row(), 0);
        QCOMPARE(env.fake->calls.size(), 2);
    }

    // The dialogs seam runs the script in place of the modal loop; two Down presses move from
    // record 1 to record 3, Vaksin BCG with key s3.
    void catalogueWriteBack() {
        FakeEnv env;
        // Two inbound dialogs exist and the caller is built last; the test expects only the later
        // one to receive the choice.
        TstBarisMasuk older;
        TstBarisMasuk caller;
        env.fake->queueRows(kCatalogueCols, kCatalogueRows);
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* p = static_cast<TfPilihSediaan*>(d);
            key(p->edKeyword, Qt::Key_Down);
            key(p->edKeyword, Qt::Key_Down);
            p->btPilih->click();
            return d->result();
        });
        lookup::show<TfPilihSediaan>(&caller, "Pilih Sediaan", kMasuk);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.fake->calls.size(), 1);
        // One search ran with an empty keyword although the script never clicked Cari, so showing
        // the picker searches at once.
        QCOMPARE(env.fake->calls[0].param("var_a"), QString());
        QCOMPARE(caller.lbNamaSediaan->text(), QString("Vaksin BCG \\ ÄÖÜ"));
        QCOMPARE(caller.sediaan_uuid, QString("s3"));
        // Nothing else of the caller is touched, and the older dialog not at all.
        QCOMPARE(caller.lbNamaPBF->text(), QString("PBF lama"));
        QCOMPARE(caller.pbf_uuid, QString("pbf-lama"));
        QCOMPARE(caller.edBatch->text(), QString("B-lama"));
        QCOMPARE(older.lbNamaSediaan->text(), QString("lama"));
        QCOMPARE(older.sediaan_uuid, QString("s-lama"));
    }

    void stockWriteBack_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("first batch") << 1;
        QTest::newRow("same sediaan, other batch") << 2;
        QTest::newRow("third") << 3;
    }
    // Each stock field comes from one result column of the chosen row; the row number picks which
    // row the script makes current before choosing.
    void stockWriteBack() {
        QFETCH(int, row);
        FakeEnv env;
        env.logIn();
        TstBarisKeluar caller;
        env.fake->queueRows(kStockCols, kStockRows);
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* p = static_cast<TfPilihSediaan*>(d);
            p->sgData->setRow(row);
            p->btPilih->click();
            return d->result();
        });
        lookup::show<TfPilihSediaan>(&caller, "Pilih Sediaan", kKeluar);
        CHECK_NO_PROBLEMS(env.seams);
        const QStringList& r = kStockRows[row - 1];
        QCOMPARE(caller.lbNamaSediaan->text(), r[1]);
        QCOMPARE(caller.sediaan_uuid, r[0]);
        QCOMPARE(caller.sumberdana_uuid, r[8]);
        QCOMPARE(caller.lbKodeBatch->text(), r[2]);
        QCOMPARE(caller.lbSumberDana->text(), r[7]);
        QCOMPARE(caller.lbHargaPerolehan->text(), r[4]);
        QCOMPARE(caller.lbTanggalKadaluarsa->text(), r[3]);
        // The stock label joins the formatted amount and the unit with a blank: for row 2 this
        // gives "1.250 Strip".
        QCOMPARE(caller.lbJumlahStok->text(), r[5] + " " + r[11]);
        QCOMPARE(caller.edJumlah->text(), QString("7"));
    }

    // A double click on a record chooses it just as Pilih does; here the third record, batch "PCT
    // 'x'" with 12 Botol.
    void doubleClickChooses() {
        FakeEnv env;
        TstBarisKeluar caller;
        env.fake->queueRows(kStockCols, kStockRows);
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* p = static_cast<TfPilihSediaan*>(d);
            // The dialog is shown so that the grid has a laid-out cell under the mouse, and hidden
            // again before the script returns.
            d->show();
            p->sgData->setRow(3);
            const QRect cell = p->sgData->visualRect(p->sgData->model()->index(2, 3));
            QTest::mouseDClick(p->sgData->viewport(), Qt::LeftButton, {}, cell.center());
            d->hide();
            return d->result();
        });
        lookup::show<TfPilihSediaan>(&caller, "Pilih Sediaan", kKeluar);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(caller.lbKodeBatch->text(), QString("PCT 'x'"));
        QCOMPARE(caller.lbJumlahStok->text(), QString("12 Botol"));
    }

    // Choosing with no records writes empty values into each field that the mode fills.
    void chooseOnAnEmptyResultWritesEmptyValues() {
        FakeEnv env;
        TstBarisMasuk masuk;
        TstBarisKeluar keluar;
        for (const QString& id : {kMasuk, kKeluar}) {
            env.fake->queueRows(id == kMasuk ? kCatalogueCols : kStockCols, {});
            env.seams.dialogs.push_back([&](QDialog* d) {
                static_cast<TfPilihSediaan*>(d)->btPilih->click();
                return d->result();
            });
            // The owner passed here is null, yet both test dialogs receive values, so the target
            // is found through the id's registration and not through the show argument.
            lookup::show<TfPilihSediaan>(nullptr, "Pilih Sediaan", id);
        }
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(masuk.lbNamaSediaan->text(), QString());
        QCOMPARE(masuk.sediaan_uuid, QString());
        QCOMPARE(keluar.lbNamaSediaan->text(), QString());
        QCOMPARE(keluar.sediaan_uuid, QString());
        QCOMPARE(keluar.sumberdana_uuid, QString());
        QCOMPARE(keluar.lbKodeBatch->text(), QString());
        QCOMPARE(keluar.lbSumberDana->text(), QString());
        QCOMPARE(keluar.lbHargaPerolehan->text(), QString());
        QCOMPARE(keluar.lbTanggalKadaluarsa->text(), QString());
        QCOMPARE(keluar.lbJumlahStok->text(), QString(" "));  // quantity, a blank, unit of measure
    }

    // Closing the dialog rejects it, and a rejected picker writes nothing into its caller.
    void closingWithoutChoosingWritesNothing() {
        FakeEnv env;
        TstBarisKeluar caller;
        env.fake->queueRows(kStockCols, kStockRows);
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            d->show();
            d->close();
            result = d->result();
            return result;
        });
        lookup::show<TfPilihSediaan>(&caller, "Pilih Sediaan", kKeluar);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(caller.lbNamaSediaan->text(), QString("lama"));
        QCOMPARE(caller.sediaan_uuid, QString("s-lama"));
        QCOMPARE(caller.sumberdana_uuid, QString("d-lama"));
    }

    // Pilih always accepts, but for an id outside the table nothing is written, even though an
    // inbound dialog is alive.
    void chooseForACallerOutsideTheTableClosesWithoutWriting() {
        FakeEnv env;
        TstBarisMasuk caller;
        auto d = picker("ftTidakAda_Detail_Edit");
        d->btPilihClick();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(caller.lbNamaSediaan->text(), QString("lama"));
        QCOMPARE(caller.sediaan_uuid, QString("s-lama"));
    }

    // With the window made small enough to scroll sideways, the frozen part must keep showing the
    // number column while the grid scrolls to its far end.
    void numberingStaysVisibleWhileScrolling() {
        FakeEnv env;
        auto d = picker(kKeluar);
        env.fake->queueRows(kStockCols, kStockRows);
        d->btCariClick();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        // 400 pixels is narrower than the sum of the stock columns, so a horizontal scroll range
        // appears, as the next check confirms.
        d->resize(400, 300);
        QCoreApplication::processEvents();
        StringGrid* g = d->sgData;
        QVERIFY(g->horizontalScrollBar()->maximum() > 0);
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // The part that does not scroll shows the key and "No." columns and nothing else.
        QTableView* frozen = nullptr;
        // The frozen part is a table view that is a child of the grid; any child table view other
        // than the grid itself is taken.
        for (QTableView* v : g->findChildren<QTableView*>())
            if (v != g) frozen = v;
        QVERIFY(frozen && frozen->isVisible());
        QVERIFY(!frozen->isColumnHidden(1));
        QVERIFY(frozen->isColumnHidden(2));
        QCOMPARE(frozen->columnWidth(1), 30);
        QCOMPARE(frozen->model()->headerData(1, Qt::Horizontal).toString(), QString("No."));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test,
// starting with initTestCase.
QTEST_MAIN(TestPilihSediaan)
#include "tst_lookups_sediaan.moc"
