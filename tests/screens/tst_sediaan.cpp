// The sediaan catalogue against the recording fake driver: the 25-column list, the add dialog with its
// lookups, the programme check box, the four checks in order and the 14 parameters of the add call.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/commands.h"
#include "lookups/lookups.h"
#include "masters/sediaan.h"
#include "testkit.h"
#include "widgets/controls.h"
#include "widgets/pagescreen.h"
#include "widgets/stringgrid.h"

namespace {
// The 24 result columns that the fake driver returns for a list search, in result order. The grid
// shows 25 columns because it adds a record-number column at grid column 11, and sourceOf maps
// each grid column back to one of these.
const QStringList kListCols{"sed_uuid",
                            "jenis_uuid",
                            "satuan_uuid",
                            "sed_generik",
                            "sed_program",
                            "sed_program_uuid",
                            "sed_ketersediaan",
                            "sed_narkotika",
                            "sed_psikotropika",
                            "sed_prioritas",
                            "sed_klasifikasi",
                            "sed_nama",
                            "sed_jenis",
                            "sed_satuan",
                            "generik_formatted",
                            "program_formatted",
                            "program_nama",
                            "ketersediaan_formatted",
                            "narkotika_formatted",
                            "psikotropika_formatted",
                            "prioritas_formatted",
                            "klasifikasi_formatted",
                            "sed_nusp_formatted",
                            "sed_komposisi"};
// The order of the result set here differs from the grid's on purpose: the grid takes columns by name.
const QStringList kHeader{"",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "No.",
                          "NAMA SEDIAAN",
                          "JENIS",
                          "SATUAN",
                          "GENERIK",
                          "PROGRAM",
                          "NAMA PROGRAM",
                          "KETERSEDIAAN",
                          "NARKOTIKA",
                          "PSIKOTROPIKA",
                          "PRIORITAS",
                          "KLASIFIKASI",
                          "NUSP",
                          "KOMPOSISI"};
const QList<int> kInitialWidths{0,   0,   0,  0,  0,   0,  0,  0,  0,  0,   0,   40, 300,
                                100, 100, 80, 80, 150, 80, 80, 80, 80, 150, 150, 350};

// Builds the i-th list record in kListCols order. Odd i has the programme flag "1", uuid "p<i>"
// and a programme name, and NUSP "-"; even i has "0", empty programme fields and NUSP "NUSP-<i>".
// The name has a quote, a backslash and non-ASCII letters, so the grid must copy text unchanged.
QStringList record(int i) {
    const QString n = QString::number(i);
    return {"s" + n,
            "j" + n,
            "t" + n,
            "1",
            i % 2 ? "1" : "0",
            i % 2 ? "p" + n : "",
            "0",
            "1",
            "0",
            "2",
            "1",
            "Amoksisilin " + n + " 500 mg 'kapsul' ÄÖ",
            "Kapsul",
            "Strip \\ 10",
            "Ya",
            i % 2 ? "Ya" : "Tidak",
            i % 2 ? "Program TB Paru Nasional" : "",
            "Tidak",
            "Ya",
            "Tidak",
            "Kategori C",
            "Essensial",
            i % 2 ? "-" : "NUSP-" + n,
            "Amoxicillin trihydrate " + n + " mg"};
}

// Grid column -> result column of the table above (-1: the record number).
int sourceOf(int gridCol) {
    // Grid columns 0..10 are the hidden key and flag columns and match result columns one to one.
    // For example, grid column 12 "NAMA SEDIAAN" maps to 11, sed_nama, and grid column 24 maps to
    // 23, sed_komposisi.
    if (gridCol <= 10) return gridCol;
    // Column 11 holds no result value; the search writes the 1-based row number there instead.
    if (gridCol == 11) return -1;
    return gridCol - 1;
}

// Returns an empty string when no widget has focus, so a failed check compares against "" instead
// of dereferencing null.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Compared character for character with the recorded call text, including the trailing blank after
// the closing parenthesis.
const QString kAddText =
    "CALL `sediaan_tambah`(:var_nama, :var_jenis_uuid, :var_satuan_uuid, :var_dosis, :var_generik, :var_program, "
    ":var_program_uuid, :var_ketersediaan, :var_narkotika, :var_psikotropika, :var_prioritas, :var_klasifikasi, "
    ":var_nusp, :var_admin) ";
// The 14 bound names in the order the add call binds them; saveSendsFourteenParameters pairs them
// with its values list by index.
const QStringList kAddParams{"var_nama",      "var_jenis_uuid",   "var_satuan_uuid",  "var_dosis",
                             "var_generik",   "var_program",      "var_program_uuid", "var_ketersediaan",
                             "var_narkotika", "var_psikotropika", "var_prioritas",    "var_klasifikasi",
                             "var_nusp",      "var_admin"};

// Picks the `row`th record of a lookup that the next modal showing brings up; records its caption and caller.
struct Pick {
    // Class name, window title and pemanggil of the lookup that was shown, read before the pick
    // changes anything.
    QString cls, caption, pemanggil;
};
// seen is captured by reference, so it must outlive the modal showing that runs this handler. A
// row of 0 leaves the grid's current row as it is. With close the dialog is closed without a pick,
// so its result stays as closing leaves it; otherwise pick() chooses the current row.
void pickIn(FakeEnv& env, QList<Pick>& seen, int row, bool close = false) {
    env.seams.dialogs.push_back([&seen, row, close](QDialog* d) {
        auto* l = qobject_cast<LookupDialog*>(d);
        seen.append({d->metaObject()->className(), d->windowTitle(), l->pemanggil});
        if (row > 0) l->grid->setRow(row);
        if (close) {
            d->close();
        } else {
            l->pick();
        }
        // The handler's return value stands in for what exec() returns to the code that opened the
        // lookup.
        return d->result();
    });
}

}  // namespace

class TestSediaan : public QObject {
    Q_OBJECT
private slots:
    // ---- list screen ----

    void listHasNoChangeButton() {
        // Built without a search; the count label still has its initial text, with a capital D,
        // unlike the "Jumlah data" text written after a search.
        FakeEnv env;
        TfmSediaan list;
        QVERIFY(!list.findChild<QPushButton*>("btUbah"));
        QVERIFY(!list.btUbah);
        QCOMPARE(list.findChild<QPushButton*>("btTambah")->text(), QString("Tambah"));
        QCOMPARE(list.findChild<QPushButton*>("btHapus")->text(), QString("Hapus"));
        QCOMPARE(list.lbJumlah->text(), QString("Jumlah Data : 0"));
    }

    // One record and several records, to check that the row count and record numbering grow with
    // n.
    void searchFillsTwentyFiveColumns_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("one record") << 1;
        QTest::newRow("three records") << 3;
    }
    void searchFillsTwentyFiveColumns() {
        QFETCH(int, n);
        FakeEnv env;
        TfmSediaan list;
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i) rows << record(i);
        env.fake->queueRows(kListCols, rows);
        // A freshly built list holds "test" in its keyword box. The box is cleared here so that
        // typeText starts from empty.
        QCOMPARE(list.edKeyword->text(), QString("test"));  // emptied by the ribbon command before the first search
        list.edKeyword->clear();
        // Leading and trailing blanks and a quote are typed to show that the keyword is bound
        // unchanged, with no trimming or escaping.
        typeText(list.edKeyword, " amok'si ");
        list.btFilterClick();

        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, QString("CALL `sediaan_tampildata`(:var_keyword) "));
        QVERIFY(env.fake->calls[0].open);
        QCOMPARE(env.fake->calls[0].paramNames(), QStringList{"var_keyword"});
        QCOMPARE(env.fake->calls[0].param("var_keyword"), QString(" amok'si "));
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(list.lbJumlah->text(), QString("Jumlah data : %1").arg(n));

        StringGrid* g = list.sgData;
        QCOMPARE(g->colCount(), 25);
        // One header row plus one row per record; column 0 and row 0 are fixed.
        QCOMPARE(g->rowCount(), n + 1);
        QCOMPARE(g->fixedCols(), 1);
        QCOMPARE(g->fixedRows(), 1);
        for (int c = 0; c < 25; ++c) QCOMPARE(g->cell(c, 0), kHeader[c]);
        for (int r = 1; r <= n; ++r)
            for (int c = 0; c < 25; ++c)
                QCOMPARE(g->cell(c, r), sourceOf(c) < 0 ? QString::number(r) : rows[r - 1][sourceOf(c)]);
        const QFontMetrics fm(g->font());
        for (int c = 0; c < 25; ++c) {
            int widest = 0;
            for (int r = 0; r < g->rowCount(); ++r) widest = std::max(widest, fm.horizontalAdvance(g->cell(c, r)));
            // Columns 0..10 are hidden at width 0, and NAMA SEDIAAN is fixed at 300. Every other
            // column fits its widest cell, header included, plus 15; for example, a widest text of
            // 60 pixels gives 75.
            const int expected = c <= 10 ? 0 : c == 12 ? 300 : widest + 15;
            QVERIFY2(g->colWidth(c) == expected,
                     qPrintable(QString("column %1: %2, expected %3").arg(c).arg(g->colWidth(c)).arg(expected)));
        }
    }

    void emptySearch() {
        FakeEnv env;
        TfmSediaan list;
        env.fake->queueRows(kListCols, {record(1)});
        // A first search with one record gives the grid a shape that the empty search below must
        // undo.
        list.btFilterClick();
        env.fake->queueRows(kListCols, {});
        list.btFilterClick();
        QCOMPARE(list.lbJumlah->text(), QString("Jumlah data : 0"));
        // After an empty result the grid falls back to a single cell of width 0 with no fixed rows
        // or columns, not to a bare header row.
        QCOMPARE(list.sgData->colCount(), 1);
        QCOMPARE(list.sgData->rowCount(), 1);
        QCOMPARE(list.sgData->fixedCols(), 0);
        QCOMPARE(list.sgData->fixedRows(), 0);
        QCOMPARE(list.sgData->colWidth(0), 0);
        // With nothing listed, delete shows only an information message. The call count stays at
        // the two searches, so no delete call is made.
        list.btHapusClick();
        QCOMPARE(env.seams.messages, QList<Message>{information("Tidak ada data yang bisa dihapus!")});
        QCOMPARE(env.fake->calls.size(), 2);
    }

    void deleteTheCurrentRow() {
        FakeEnv env;
        env.logIn("u-admin");
        TfmSediaan list;
        env.fake->queueRows(kListCols, {record(1), record(2), record(3)});
        list.edKeyword->setText("amok");
        list.btFilterClick();
        // Row 2 is the second record, so its sed_uuid "s2" is what the delete must send.
        list.sgData->setRow(2);
        // Answers the delete confirmation with yes.
        env.seams.answers = {true};
        // Queued results are consumed in call order: first the delete, then the search that
        // refreshes the list.
        env.fake->queueRows({});  // the delete
        env.fake->queueRows(kListCols, {record(1)});
        list.btHapusClick();
        QCOMPARE(env.seams.messages,
                 (QList<Message>{confirmation("Hapus data terpilih?"), information("Data berhasil dihapus!")}));
        QCOMPARE(env.fake->calls.size(), 3);
        QCOMPARE(env.fake->calls[1].text, QString("CALL `master_sediaan_hapus`(:var_uuid, :var_admin) "));
        QVERIFY(!env.fake->calls[1].open);
        QCOMPARE(env.fake->calls[1].paramNames(), (QStringList{"var_uuid", "var_admin"}));
        QCOMPARE(env.fake->calls[1].param("var_uuid"), QString("s2"));
        QCOMPARE(env.fake->calls[1].param("var_admin"), QString("u-admin"));
        // The refresh after a delete searches with an empty keyword and empties the keyword box
        // too, although "amok" was used for the first search.
        QCOMPARE(env.fake->calls[2].param("var_keyword"), QString());
        QCOMPARE(list.edKeyword->text(), QString());
        // Header row plus the single record returned by the refresh.
        QCOMPARE(list.sgData->rowCount(), 2);
        CHECK_NO_PROBLEMS(env.seams);
    }

    void tambahOpensTheAddDialog() {
        FakeEnv env;
        TfmSediaan list;
        QString title, mode;
        // Captures the title and mode and then rejects, so the add dialog never reaches a save.
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = qobject_cast<TfmSediaan_Edit*>(d);
            title = d->windowTitle();
            mode = e ? e->jenis_transaksi : QString("not the sediaan dialog");
            return int(QDialog::Rejected);
        });
        list.btTambahClick();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.shown, QStringList{"TfmSediaan_Edit"});
        QCOMPARE(title, QString("Tambah Data Sediaan"));
        QCOMPARE(mode, QString("tambah"));
        // Opening the add dialog makes no database call; the lookups only query when their buttons
        // are used.
        QVERIFY(env.fake->calls.isEmpty());
    }

    void ribbonCommandOpensTheList() {
        FakeEnv env;
        env.logIn();
        env.fake->queueRows(kListCols, {record(1), record(2)});
        QString cls, page, keyword;
        QSize size;
        int rows = 0;
        // The list opened by the ribbon command is modal; the handler inspects it while it is
        // showing and then rejects it.
        env.seams.dialogs.push_back([&](QDialog* d) {
            cls = d->metaObject()->className();
            size = d->size();
            auto* list = qobject_cast<TfmSediaan*>(d);
            page = list ? list->pageCaption() : QString();
            keyword = list ? list->edKeyword->text() : QString("?");
            rows = list ? list->sgData->rowCount() : -1;
            return int(QDialog::Rejected);
        });
        QVERIFY(commands::launch("actMasterSediaan", env.main.get()));
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(cls, QString("TfmSediaan"));
        QCOMPARE(page, QString("Master Data Sediaan"));
        // Size in pixels that the command gives the list window.
        QCOMPARE(size, QSize(1728, 756));
        QCOMPARE(keyword, QString());
        // Header row plus the two queued records; the keyword was emptied, replacing the "test" a
        // bare construction leaves.
        QCOMPARE(rows, 3);  // searched once before it was shown
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].param("var_keyword"), QString());
    }

    // ---- add dialog ----

    void dialogStartsEmpty() {
        FakeEnv env;
        TfmSediaan_Edit d;
        QCOMPARE(d.size(), QSize(437, 407));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.edNama->text(), QString());
        QCOMPARE(d.edNama->width(), 281);
        QCOMPARE(d.btPilihJenis->text(), QString("Pilh Data"));
        QCOMPARE(d.btPilihSatuan->text(), QString("Pilh Data"));
        QCOMPARE(d.lbJenis->text(), QString());
        QCOMPARE(d.lbSatuan->text(), QString());
        // The dose starts at 0, which the save refuses as no dose.
        QCOMPARE(d.edDosis->value(), 0);
        // At least the 53 pixels laid out, and wide enough for the largest dose it takes.
        QVERIFY(d.edDosis->width() >= 53);
        // The 8 pixels are a margin beyond the text width of nine nines, the largest value the
        // save accepts.
        QVERIFY(d.edDosis->width() >= d.edDosis->fontMetrics().horizontalAdvance("999999999") + 8);
        QVERIFY(d.edDosis->alignment() & Qt::AlignRight);
        QCOMPARE(d.edNUSP->text(), QString());
        QCOMPARE(d.edNUSP->width(), 177);
        QCOMPARE(d.cbPrioritas->count(), 3);
        QCOMPARE(d.cbPrioritas->itemText(0), QString("Kategori A"));
        QCOMPARE(d.cbPrioritas->itemText(1), QString("Kategori B"));
        // Three items in each combo box, with the third selected at start; the save sends the
        // selected index, so this start state sends 2 and 2.
        QCOMPARE(d.cbPrioritas->currentText(), QString("Kategori C"));
        QCOMPARE(d.cbKlasifikasi->count(), 3);
        QCOMPARE(d.cbKlasifikasi->itemText(0), QString("Vital"));
        QCOMPARE(d.cbKlasifikasi->itemText(1), QString("Essensial"));
        QCOMPARE(d.cbKlasifikasi->currentText(), QString("Non-Essensial"));
        const QList<QPair<QCheckBox*, QString>> boxes{{d.chkGenerik, "Obat Generik"},
                                                      {d.chkObatPokok, "Ketersediaan Obat Pokok"},
                                                      {d.chkNarkotika, "Narkotika"},
                                                      {d.chkPsikotropika, "Psikotropika"},
                                                      {d.chkObatProgram, "Obat Program"}};
        for (const auto& [box, caption] : boxes) {
            QVERIFY(box);
            QCOMPARE(box->text(), caption);
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(d.chkObatProgram->width(), 293);
        // Seven captioned form rows, then five rows with an empty label that hold the five check
        // boxes.
        QCOMPARE(formLabels(&d), (QStringList{"Nama Sediaan", "Jenis", "Satuan", "Dosis per Kemasan", "NUSP",
                                              "Prioritas", "Klasifikasi VEN", "", "", "", "", ""}));
        QCOMPARE(d.findChild<QPushButton*>("RzButton3"), d.RzButton3);
        QCOMPARE(d.RzButton3->text(), QString("Simpan"));
        // The hidden keys of the kind, unit and programme choices start empty, and the save checks
        // the kind and unit keys.
        for (const char* f : {"jenis_uuid", "satuan_uuid", "program_uuid"}) QCOMPARE(d.field(f), QString());
        // No events at all, so building the dialog does not even connect.
        QVERIFY(env.fake->events.isEmpty());
    }

    void checksRunInOrder_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<int>("dosis");
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("satuan");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The rows follow the check order: name, then dose, then kind, then unit. Each row fails
        // exactly one check, and an earlier failure hides the later ones.
        QTest::newRow("everything empty") << "" << 0 << ""
                                          << ""
                                          << "masukkan dulu nama Sediaannya!"
                                          << "edNama";
        QTest::newRow("name only, one character") << "A" << 0 << ""
                                                  << ""
                                                  << "Masukkan dulu dosis per kemasannya!"
                                                  << "edDosis";
        // A single blank passes the name check, so the name is not trimmed before it is tested.
        QTest::newRow("one blank is a name") << " " << 0 << "j1"
                                             << "t1"
                                             << "Masukkan dulu dosis per kemasannya!"
                                             << "edDosis";
        QTest::newRow("no kind") << "Amoksisilin" << 10 << ""
                                 << "t1"
                                 << "Pilih dulu jenis-nya!"
                                 << "btPilihJenis";
        QTest::newRow("no unit of measure") << "Amoksisilin" << 10 << "j1"
                                            << ""
                                            << "Pilih dulu Satuan-nya!"
                                            << "btPilihSatuan";
    }
    void checksRunInOrder() {
        QFETCH(QString, nama);
        QFETCH(int, dosis);
        QFETCH(QString, jenis);
        QFETCH(QString, satuan);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeEnv env;
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        // Focus is parked on edNUSP so that moving it to the widget named in the row can be
        // observed.
        d.edNUSP->setFocus();
        d.edNama->setText(nama);
        d.edDosis->setValue(dosis);
        d.setField("jenis_uuid", jenis);
        d.setField("satuan_uuid", satuan);
        // Clicking the real button goes through the signal connection, not only the slot.
        d.RzButton3->click();
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QCOMPARE(focusName(), focus);
        QVERIFY(env.fake->events.isEmpty());
        // A refused save leaves the dialog open.
        QVERIFY(d.isVisible());
        d.hide();
    }

    void emptiedDoseBoxIsRefused() {
        FakeEnv env;
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        d.edNama->setText("Amoksisilin");
        d.setField("jenis_uuid", "j1");
        d.setField("satuan_uuid", "t1");
        // The value 5 and then clear() give an empty text; the save must read that text as empty
        // instead of falling back to 5.
        d.edDosis->setValue(5);
        d.edDosis->clear();  // the user deleted the number
        d.RzButton3Click();
        QCOMPARE(env.seams.messages, QList<Message>{warning("Masukkan dulu dosis per kemasannya!")});
        QVERIFY(env.fake->calls.isEmpty());
    }

    // The dose typed with real keys, the focus then moved away with Tab: an emptied box stays empty and is
    // refused as empty, a dose beyond nine digits is refused naming the field, the largest one is sent.
    void typedDose_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<QString>("sent");
        // A blank sent column marks a refused row; the message column is blank for a saved one.
        QTest::newRow("emptied") << "" << "Masukkan dulu dosis per kemasannya!" << "";
        QTest::newRow("zero") << "0" << "Masukkan dulu dosis per kemasannya!" << "";
        QTest::newRow("ten digits") << "1000000000"
                                    << "Dosis per Kemasan di luar batas! Isikan angka dari 0 sampai 999999999."
                                    << "";
        QTest::newRow("largest") << "999999999" << "" << "999999999";
        // The box keeps "0012" as typed, but the save sends the number 12.
        QTest::newRow("leading zeros") << "0012" << "" << "12";
        // Only the digits are accepted as typed, so "1a-2" leaves "12" in the box and 12 is sent.
        QTest::newRow("letters and signs are not taken") << "1a-2" << "" << "12";
    }
    void typedDose() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, sent);
        FakeEnv env;
        env.logIn();
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        d.edNama->setText("Amoksisilin");
        d.setField("jenis_uuid", "j1");
        d.setField("satuan_uuid", "t1");
        d.edDosis->setValue(5);
        d.show();
        // Real key events need an active window, not only an exposed one.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.edDosis, Qt::LeftButton);
        QCOMPARE(focusName(), QString("edDosis"));
        // Ctrl+A then Backspace empties the box the way a user would, before the row's text is
        // typed.
        QTest::keyClick(d.edDosis, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.edDosis, Qt::Key_Backspace);
        QTest::keyClicks(d.edDosis, typed);
        // Tab moves focus off the box, which commits the typed text; the next widget in tab order
        // is edNUSP.
        QTest::keyClick(d.edDosis, Qt::Key_Tab);
        QCOMPARE(focusName(), QString("edNUSP"));
        // For refused rows the box keeps exactly what was typed; for saved rows it keeps the typed
        // digits, e.g. "0012" stays "0012" and "1a-2" becomes "12".
        QCOMPARE(d.edDosis->text(), sent.isEmpty() ? typed : QString(typed).remove(QRegularExpression("[^0-9]")));
        QTest::mouseClick(d.RzButton3, Qt::LeftButton);
        if (message.isEmpty()) {
            QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
            QVERIFY(!env.fake->calls.isEmpty());
            // The dose is sent as a plain decimal string with no leading zeros.
            QCOMPARE(env.fake->calls[0].param("var_dosis"), sent);
            return;
        }
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QVERIFY(env.fake->events.isEmpty());
        // After a refused dose the focus returns to the dose box and its text is left untouched.
        QCOMPARE(focusName(), QString("edDosis"));
        QCOMPARE(d.edDosis->text(), typed);
        QVERIFY(d.isVisible());
    }

    void kindAndUnitOfMeasureComeFromTheirLookups_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        // Both lookups follow the same pattern, so one data table covers them with different
        // button, class, caption, procedure, columns, label and field.
        QTest::newRow("kind") << "btPilihJenis"
                              << "TfPilihJenis"
                              << "Pilih Jenis Sediaan"
                              << "pilihJenis" << QStringList{"jenis_uuid", "jenis_nama"} << "lbJenis"
                              << "jenis_uuid";
        QTest::newRow("unit of measure") << "btPilihSatuan"
                                         << "TfPilihSatuan"
                                         << "Pilih Satuan Sediaan"
                                         << "pilihSatuan" << QStringList{"satuan_uuid", "satuan_nama"} << "lbSatuan"
                                         << "satuan_uuid";
    }
    void kindAndUnitOfMeasureComeFromTheirLookups() {
        QFETCH(QString, button);
        QFETCH(QString, cls);
        QFETCH(QString, caption);
        QFETCH(QString, procedure);
        QFETCH(QStringList, columns);
        QFETCH(QString, label);
        QFETCH(QString, field);
        FakeEnv env;
        TfmSediaan_Edit d;
        QList<Pick> seen;
        // The second row has a quote and non-ASCII letters to show that the label copies the
        // chosen name unchanged.
        env.fake->queueRows(columns, {{"k1", "Tablet"}, {"k2", "Sirup 'kering' ÄÖ"}});
        // Row 2 is picked, so key "k2" and its name must land in the dialog.
        pickIn(env, seen, 2);
        d.findChild<QPushButton*>(button)->click();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].cls, cls);
        QCOMPARE(seen[0].caption, caption);
        QCOMPARE(seen[0].pemanggil, QString("TfmSediaan_Edit"));
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, QString("CALL `%1`(:var_a) ").arg(procedure));
        // The lookup is opened with an empty filter.
        QCOMPARE(env.fake->calls[0].param("var_a"), QString());
        QCOMPARE(d.findChild<QLabel*>(label)->text(), QString("Sirup 'kering' ÄÖ"));
        QCOMPARE(d.field(field), QString("k2"));

        // Closing the lookup without a pick keeps the choice.
        env.fake->queueRows(columns, {{"k9", "Injeksi"}});
        // The lookup is closed without a pick. Its queued row "k9" is read, but the earlier choice
        // must survive.
        pickIn(env, seen, 1, true);
        d.findChild<QPushButton*>(button)->click();
        QCOMPARE(d.findChild<QLabel*>(label)->text(), QString("Sirup 'kering' ÄÖ"));
        QCOMPARE(d.field(field), QString("k2"));
    }

    void programmeBox_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("key");
        // The paths cover ticking with a pick, closing the lookup, an empty lookup, declining the
        // question, and unticking after a pick.
        QTest::newRow("yes, pick") << "pick"
                                   << "Obat Program - Imunisasi" << true << "p2";
        QTest::newRow("yes, close box picks too") << "close"
                                                  << "Obat Program - Imunisasi" << true << "p2";
        // The lookup is closed with no rows, and the caption keeps its " - " separator with
        // nothing after it.
        QTest::newRow("yes, nothing found") << "empty"
                                            << "Obat Program - " << true << "";
        QTest::newRow("no") << "no"
                            << "Obat Program" << false << "";
        QTest::newRow("untick after a pick") << "untick"
                                             << "Obat Program" << false << "";
    }
    void programmeBox() {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        QFETCH(bool, ticked);
        QFETCH(QString, key);
        FakeEnv env;
        env.logIn("u-admin");
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        QList<Pick> seen;
        const QStringList cols{"program_uuid", "program_nama"};
        if (path == "empty") {
            env.fake->queueRows(cols, {});
        } else if (path != "no") {
            env.fake->queueRows(cols, {{"p1", "HIV AIDS"}, {"p2", "Imunisasi"}});
        }
        // One answer for the single "Pilih Program?" question: yes on every path except "no".
        env.seams.answers = {path != "no"};
        // Row 2 ("p2", "Imunisasi") is picked on the pick, close and untick paths. The empty path
        // sets no row and closes, and the close path still yields p2, as its expected key shows.
        if (path != "no") pickIn(env, seen, path == "empty" ? 0 : 2, path == "close" || path == "empty");
        d.chkObatProgram->click();
        // Unticking asks no question, resets the caption to "Obat Program" and clears the
        // programme key, as the row's expected values show.
        if (path == "untick") d.chkObatProgram->click();  // no question when unticking
        CHECK_NO_PROBLEMS(env.seams);
        // Exactly one confirmation is shown on every path, including untick, where the second
        // click asked nothing.
        QCOMPARE(env.seams.messages, QList<Message>{confirmation("Pilih Program?")});
        if (path == "no") {
            QVERIFY(seen.isEmpty());
            QVERIFY(env.fake->events.isEmpty());
        } else {
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen[0].cls, QString("TfPilihProgram"));
            QCOMPARE(seen[0].caption, QString("Pilih Program"));
            QCOMPARE(seen[0].pemanggil, QString("TfmSediaan_Edit"));
            QCOMPARE(env.fake->calls[0].text, QString("CALL `pilihProgram`(:var_a) "));
        }
        QCOMPARE(d.chkObatProgram->text(), caption);
        QCOMPARE(d.chkObatProgram->isChecked(), ticked);
        QCOMPARE(d.field("program_uuid"), key);

        // The save sends the box as it stands.
        d.edNama->setText("Vaksin BCG");
        d.edDosis->setValue(1);
        d.setField("jenis_uuid", "j1");
        d.setField("satuan_uuid", "t1");
        // Clears the lookup's recorded call so that calls[0] below is the add. No list screen
        // exists in this test, so the save makes exactly one call.
        env.fake->clear();
        d.RzButton3Click();
        QCOMPARE(env.fake->calls.size(), 1);
        // The flag follows the box's tick, and the key follows what the lookup left, which can be
        // empty even when ticked.
        QCOMPARE(env.fake->calls[0].param("var_program"), QString(ticked ? "1" : "0"));
        QCOMPARE(env.fake->calls[0].param("var_program_uuid"), key);
    }

    // Each row ticks at most one box and may change the two combo boxes; expected lists the seven
    // flag and index values in the order given by the next comment.
    void saveSendsFourteenParameters_data() {
        QTest::addColumn<QString>("tick");  // which box is ticked
        QTest::addColumn<QString>("prioritas");
        QTest::addColumn<QString>("klasifikasi");
        QTest::addColumn<QStringList>("expected");  // generik, program, ketersediaan, narkotika, psikotropika,
                                                    // prioritas, klasifikasi
        QTest::newRow("defaults") << ""
                                  << ""
                                  << "" << QStringList{"0", "0", "0", "0", "0", "2", "2"};
        // Rows that tick one box show which parameter each box drives.
        QTest::newRow("psikotropika alone") << "chkPsikotropika"
                                            << ""
                                            << "" << QStringList{"0", "0", "0", "0", "1", "2", "2"};
        QTest::newRow("narkotika alone") << "chkNarkotika"
                                         << ""
                                         << "" << QStringList{"0", "0", "0", "1", "0", "2", "2"};
        QTest::newRow("generik alone") << "chkGenerik"
                                       << ""
                                       << "" << QStringList{"1", "0", "0", "0", "0", "2", "2"};
        QTest::newRow("obat pokok alone") << "chkObatPokok"
                                          << ""
                                          << "" << QStringList{"0", "0", "1", "0", "0", "2", "2"};
        QTest::newRow("first items") << ""
                                     << "Kategori A"
                                     << "Vital" << QStringList{"0", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("middle items") << ""
                                      << "Kategori B"
                                      << "Essensial" << QStringList{"0", "0", "0", "0", "0", "1", "1"};
        // setCurrentText with a text that matches no item leaves no item selected, and the save
        // then sends index -1. "vital" differs from "Vital" only in case and still matches
        // nothing.
        QTest::newRow("typed texts that are no item") << ""
                                                      << "Kategori D"
                                                      << "vital" << QStringList{"0", "0", "0", "0", "0", "-1", "-1"};
    }
    void saveSendsFourteenParameters() {
        QFETCH(QString, tick);
        QFETCH(QString, prioritas);
        QFETCH(QString, klasifikasi);
        QFETCH(QStringList, expected);
        FakeEnv env;
        // The admin id contains a quote; it is bound as var_admin unchanged.
        env.logIn("u-admin'1");
        TfmSediaan list;
        // The list's own keyword, which the refresh after a save must reuse.
        list.edKeyword->setText("amok");
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        // Leading and trailing blanks, quotes, a backslash and non-ASCII letters, which must all
        // reach var_nama unchanged.
        const QString nama = QStringLiteral(" Amoksisilin 'Forte' \\ 500 mg ÄÖ ");
        typeText(d.edNama, nama);
        d.edDosis->setValue(12);
        typeText(d.edNUSP, "NUSP-\"01\"");
        QList<Pick> seen;
        // The kind lookup has one row, picked as row 1, giving "j-1".
        env.fake->queueRows({"jenis_uuid", "jenis_nama"}, {{"j-1", "Kapsul"}});
        pickIn(env, seen, 1);
        d.btPilihJenis->click();
        // The unit lookup's second row is picked, so "t-2" is sent, not the first row's key.
        env.fake->queueRows({"satuan_uuid", "satuan_nama"}, {{"t-1", "Strip"}, {"t-2", "Botol"}});
        pickIn(env, seen, 2);
        d.btPilihSatuan->click();
        if (!tick.isEmpty()) d.findChild<QCheckBox*>(tick)->click();
        if (!prioritas.isEmpty()) d.cbPrioritas->setCurrentText(prioritas);
        if (!klasifikasi.isEmpty()) d.cbKlasifikasi->setCurrentText(klasifikasi);
        // Drops the lookup calls and their queue, and then queues results for the add and the
        // refresh in that order.
        env.fake->clear();
        env.fake->queueRows({});  // the add
        env.fake->queueRows(kListCols, {record(1)});
        // Events are cleared separately so that only the save's connect, exec and close sequence
        // is compared below.
        env.fake->events.clear();
        d.RzButton3Click();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
        QCOMPARE(env.fake->calls.size(), 2);
        const auto& call = env.fake->calls[0];
        QCOMPARE(call.text, kAddText);
        QVERIFY(!call.open);
        QCOMPARE(call.paramNames(), kAddParams);
        // The dose goes out as "12", and the programme key (index 6) is empty because the
        // programme box was not ticked through its lookup here.
        const QStringList values{nama,        "j-1",       "t-2",         "12",        expected[0],
                                 expected[1], "",          expected[2],   expected[3], expected[4],
                                 expected[5], expected[6], "NUSP-\"01\"", "u-admin'1"};
        for (int i = 0; i < kAddParams.size(); ++i) QCOMPARE(call.param(kAddParams[i]), values[i]);
        // The list beneath is searched again with its own keyword, as its own operation, and the dialog closes.
        QCOMPARE(env.fake->calls[1].text, QString("CALL `sediaan_tampildata`(:var_keyword) "));
        QCOMPARE(env.fake->calls[1].param("var_keyword"), QString("amok"));
        // The add and the refresh each open and close their own connection; the add is executed
        // and the search opened.
        QCOMPARE(env.fake->events, (QStringList{"connect", "exec " + kAddText, "close", "connect",
                                                "open CALL `sediaan_tampildata`(:var_keyword) ", "close"}));
        // The refresh's single record plus the header row, replacing whatever the list showed
        // before.
        QCOMPARE(list.sgData->rowCount(), 2);
        // A successful save accepts the dialog.
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void failedSaveKeepsTheDialog_data() {
        QTest::addColumn<bool>("connectFails");
        QTest::addColumn<QString>("message");
        // One row fails at connect time and the other gets a server error whose text is shown as
        // the warning.
        QTest::newRow("unreachable") << true << "Gagal terhubung ke Server!";
        QTest::newRow("server refuses") << false << "Nama sediaan sudah ada!";
    }
    void failedSaveKeepsTheDialog() {
        QFETCH(bool, connectFails);
        QFETCH(QString, message);
        FakeEnv env;
        env.logIn();
        TfmSediaan list;
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        d.edNama->setText("Amoksisilin");
        d.edDosis->setValue(3);
        d.setField("jenis_uuid", "j1");
        d.setField("satuan_uuid", "t1");
        d.lbJenis->setText("Kapsul");
        d.chkNarkotika->setChecked(true);
        if (connectFails) {
            // With a failing connect no call is recorded, which is why the expected call count is
            // 0 in that row.
            env.fake->failConnects(1);
        } else {
            env.fake->queueError(message);
        }
        d.RzButton3Click();
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QCOMPARE(env.fake->calls.size(), connectFails ? 0 : 1);  // no refresh of the list
        // After either failure no connection is left open.
        QVERIFY(!env.connectionActive());
        // 0 is QDialog::Rejected; the dialog stays as it was, with every entered value and choice
        // kept for a retry.
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.edNama->text(), QString("Amoksisilin"));
        QCOMPARE(d.edDosis->value(), 3);
        QCOMPARE(d.field("jenis_uuid"), QString("j1"));
        QCOMPARE(d.lbJenis->text(), QString("Kapsul"));
        QVERIFY(d.chkNarkotika->isChecked());
    }

    void lookupsWriteIntoTheNewestDialog() {
        // Each "Tambah" makes a new dialog, and that one is the current instance the lookups write into.
        FakeEnv env;
        // Two dialogs exist, and d was built last.
        TfmSediaan_Edit older;
        TfmSediaan_Edit d;
        QList<Pick> seen;
        env.fake->queueRows({"jenis_uuid", "jenis_nama"}, {{"j-1", "Kapsul"}});
        pickIn(env, seen, 1);
        // The lookup is opened from the older dialog, yet its result must land in d, the newest
        // instance.
        older.btPilihJenisClick();
        QCOMPARE(d.field("jenis_uuid"), QString("j-1"));
        QCOMPARE(d.lbJenis->text(), QString("Kapsul"));
        // The dialog whose button was clicked is left unchanged.
        QCOMPARE(older.field("jenis_uuid"), QString());
        QCOMPARE(older.lbJenis->text(), QString());
    }
};

// QTEST_MAIN builds the QApplication that the widgets and focus checks need and runs each private
// slot as a test, with each _data slot feeding its test's rows.
QTEST_MAIN(TestSediaan)
#include "tst_sediaan.moc"
