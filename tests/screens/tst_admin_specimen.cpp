// The signing officials' list and edit dialog against the recording fake driver: the grid, the unit chosen in
// the unit lookup (kept from the row on "Ubah", replaced by a new pick), the two checks, and the calls with
// their exact procedure names.
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "admin/admin.h"
#include "lookups/lookups.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

namespace {

// The expected call texts are compared character for character with what the fake driver recorded,
// including the trailing space and the mixed case of the procedure names, so any change to
// spelling or spacing in the screen code fails every test that checks a call.
const QString kSearch = "CALL `specimen_tampildata`(:var_keyword) ";
const QString kAdd = "CALL `master_Specimen_tambah`(:var_nama, :var_nip, :var_jabatan, :var_unit, :var_admin) ";
const QString kChange =
    "CALL `master_Specimen_ubah`(:var_uuid, :var_nama, :var_nip, :var_jabatan, :var_unit, :var_admin) ";
const QString kRemove = "CALL `master_specimen_hapus`(:var_uuid, :var_admin) ";
const QString kPilihUnit = "CALL `pilihUnit`(:var_a) ";

// This is the result set the fake answers for the list search. Row s2 holds a quote, double
// quotes, a backslash and a non-ASCII letter, plus an empty NIP and position title, to show that
// values reach the grid and the save call unchanged.
const QStringList kColumns{"spc_uuid", "spc_unit", "unit_nama", "spc_nip", "spc_nama", "spc_jabatan"};
const QList<QStringList> kRows{
    {"s1", "unit-wh", "Instalasi Farmasi Dinas Kesehatan", "197001011995031001", "dr. Hendra Gunawan, M.Kes.",
     "Kepala Dinas Kesehatan"},
    {"s2", "unit-pkm", "Puskesmas Sukajadi", "", "Nyoman O'Neil \"ä\" \\", ""},
    {"s3", "unit-pkm", "Puskesmas Sukajadi", "198203042006042005", "Ratna", "Kepala Puskesmas"}};
// The grid header expected after a search has two untitled columns first, holding spc_uuid and
// spc_unit, and then the running number column "No.".
const QStringList kHeader{"", "", "No.", "NAMA UNIT", "NIP PEJABAT", "NAMA PEJABAT", "JABATAN"};
// Each entry maps a grid column to the kRows field it shows, and -1 marks the row number column.
// For example, grid column 3 "NAMA UNIT" reads field 2, so row 1 shows "Instalasi Farmasi Dinas
// Kesehatan".
const QList<int> kSource{0, 1, -1, 2, 3, 4, 5};
// This is the lookup's result set. Grid row 0 is its header, so lookup row 1 is unit-wh and row 2
// is unit-ngl.
const QStringList kUnitColumns{"unit_uuid", "unit_nama", "unit_jenis_formatted"};
const QList<QStringList> kUnits{{"unit-wh", "Instalasi Farmasi Dinas Kesehatan", "Internal"},
                                {"unit-ngl", "Puskesmas Ngaliyan", "Eksternal"}};

const QString kTambah = "Tambah Data Pejabat Penandatangan";
const QString kUbah = "Ubah Data Pejabat Penandatangan";

// Save calls are recorded with open false. A search must instead be opened as a query and carry
// exactly one parameter, the keyword exactly as typed.
void checkSearch(const FakeDriver::Call& call, const QString& keyword) {
    QCOMPARE(call.text, kSearch);
    QVERIFY(call.open);
    QCOMPARE(call.paramNames(), QStringList{"var_keyword"});
    QCOMPARE(call.param("var_keyword"), keyword);
}

// The edit is cleared first so the typed text replaces what the dialog already holds, for example
// the row values filled in on "Ubah".
void type(QDialog* d, const char* name, const QString& text) {
    editNamed(d, name)->clear();
    typeText(editNamed(d, name), text);
}

// Runs one search so the grid holds s1, s2 and s3 at grid rows 1 to 3. It then clears the recorded
// calls and events so each test sees only its own.
std::unique_ptr<TfsSpecimen> filledList(FakeEnv& env, const QString& keyword = "Pus") {
    auto l = std::make_unique<TfsSpecimen>();
    env.fake->answerFor("specimen_tampildata", kColumns, kRows);
    l->edKeyword->setText(keyword);
    l->btFilterClick();
    env.fake->clear();
    return l;
}

// How the unit lookup was opened, and what it was told.
struct LookupSeen {
    QString cls, caption, pemanggil;
    QSize size;
    bool fixed = false;
    QStringList events;
};

// Handles the unit lookup's showing: records it, then picks grid row `row` (0: closes without a pick).
std::function<int(QDialog*)> unitLookup(FakeEnv& env, LookupSeen& seen, int row) {
    // The handler is stored in env.seams and runs when the screen shows the lookup. Because it
    // captures env and seen by reference, both must outlive the showing. seen.events copies the
    // driver log at that moment, which shows what the lookup ran before it appeared.
    return [&env, &seen, row](QDialog* d) {
        seen.cls = QString::fromLatin1(d->metaObject()->className());
        seen.caption = d->windowTitle();
        seen.size = d->size();
        seen.fixed = d->minimumSize() == d->maximumSize();
        seen.events = env.fake->events;
        auto* lookup = qobject_cast<TfPilihUnit*>(d);
        // A dialog of another class is rejected without recording pemanggil, and seen.cls then
        // names what appeared instead.
        if (!lookup) return int(QDialog::Rejected);
        seen.pemanggil = lookup->pemanggil;
        if (row == 0) return int(QDialog::Rejected);
        // Selecting a row and clicking btnPilih drives the lookup's own pick path. The handler
        // returns whatever result that click left, so the screen sees the same outcome as a real
        // pick.
        lookup->grid->setRow(row);
        lookup->findChild<QPushButton*>("btnPilih")->click();
        return lookup->result();
    };
}

}  // namespace

class TestAdminSpecimen : public QObject {
    Q_OBJECT
private slots:
    void dialogIsLaidOut() {
        FakeEnv env;
        TfsSpecimen_Edit d;
        // The edit dialog has a fixed size, so its minimum must equal its maximum.
        QCOMPARE(d.size(), QSize(532, 210));
        QCOMPARE(d.minimumSize(), d.maximumSize());
        const QList<std::pair<const char*, int>> edits{{"edNama", 281}, {"edNIP", 177}, {"edJabatan", 417}};
        for (const auto& [name, width] : edits) {
            QVERIFY2(editNamed(&d, name), name);
            QCOMPARE(editNamed(&d, name)->width(), width);
            QCOMPARE(editNamed(&d, name)->text(), QString());
        }
        // The sample NIP 198203042006042005 has exactly 18 digits. Typing "12a3'4 5" shows that
        // the letter, quote and space are dropped and only "12345" remains.
        QCOMPARE(editNamed(&d, "edNIP")->maxLength(), 18);
        typeText(editNamed(&d, "edNIP"), "12a3'4 5");
        QCOMPARE(editNamed(&d, "edNIP")->text(), QString("12345"));
        auto* pilih = d.findChild<QPushButton*>("btPilihUnit");
        QVERIFY(pilih);
        QCOMPARE(pilih->text(), QString("Pilih Data"));
        QVERIFY(d.lbNamaUnit);
        QCOMPARE(d.lbNamaUnit->objectName(), QString("lbNamaUnit"));
        QCOMPARE(d.lbNamaUnit->text(), QString());
        QCOMPARE(d.unit_uuid(), QString());
        QCOMPARE(d.btSimpan->text(), QString("Simpan"));
        QCOMPARE(formLabels(&d), (QStringList{"Nama Pejabat", "NIP", "Jabatan", "Unit"}));
        // The walk skips widgets with Qt::NoFocus, such as the labels, so tabbing must go from
        // name to NIP, position title, the pick button and then save.
        const QStringList order{"edNama", "edNIP", "edJabatan", "btPilihUnit", "btSimpan"};
        QWidget* w = d.findChild<QWidget*>(order[0]);
        for (int i = 1; i < order.size(); ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), order[i]);
        }
        // Building the dialog alone must not touch the driver.
        QVERIFY(env.fake->events.isEmpty());
    }

    void searchFillsSevenColumns() {
        FakeEnv env;
        env.logIn();
        TfsSpecimen l;
        env.fake->answerFor("specimen_tampildata", kColumns, kRows);
        // A keyword with a quote, backslash and double quote checks that it travels as a bound
        // parameter, unchanged.
        l.edKeyword->setText("Puskesmas 'S\\\"");
        l.btFilter->click();
        // Each search opens its own connection and closes it right after the query.
        QCOMPARE(env.fake->events, (QStringList{"connect", "open " + kSearch, "close"}));
        checkSearch(env.fake->calls[0], "Puskesmas 'S\\\"");
        QCOMPARE(l.lbJumlah->text(), QString("Jumlah data : 3"));
        StringGrid* g = l.sgData;
        QCOMPARE(g->colCount(), 7);
        // There are four rows: the header plus the three data rows.
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->fixedCols(), 1);
        QCOMPARE(g->fixedRows(), 1);
        for (int c = 0; c < 7; ++c) QCOMPARE(g->cell(c, 0), kHeader[c]);
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(g->cell(c, r), kSource[c] < 0 ? QString::number(r) : kRows[r - 1][kSource[c]]);
        // The two key columns are hidden by giving them zero width, yet they keep their values for
        // "Ubah" and "Hapus".
        QCOMPARE(g->colWidth(0), 0);
        QCOMPARE(g->colWidth(1), 0);
        // Each visible column is as wide as its widest text, the header included, plus 15 pixels.
        const QFontMetrics fm(g->font());
        for (int c = 2; c < 7; ++c) {
            int want = 0;
            for (int r = 0; r < 4; ++r) want = std::max(want, fm.horizontalAdvance(g->cell(c, r)));
            QCOMPARE(g->colWidth(c), want + 15);
        }
        // An empty result: shape A.
        env.fake->queueRows(kColumns, {});
        QTest::keyClick(l.edKeyword, Qt::Key_Return);  // Enter searches too
        // Only one further call is made. The grid then collapses to a single cell with no fixed
        // column instead of keeping the old header.
        QCOMPARE(env.fake->calls.size(), 2);
        QCOMPARE(l.lbJumlah->text(), QString("Jumlah data : 0"));
        QCOMPARE(g->colCount(), 1);
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->fixedCols(), 0);
        QCOMPARE(g->colWidth(0), 0);
        CHECK_NO_PROBLEMS(env.seams);
    }

    void ribbonCommandOpensTheList() {
        FakeEnv env;
        env.logIn();
        env.fake->answerFor("specimen_tampildata", kColumns, kRows);
        QString cls, page;
        QSize size;
        int rows = 0;
        // The handler reads the list while it is showing. Returning Rejected closes it without
        // further action.
        env.seams.dialogs.push_back([&](QDialog* d) {
            cls = QString::fromLatin1(d->metaObject()->className());
            auto* l = qobject_cast<TfsSpecimen*>(d);
            page = l->pageCaption();
            size = d->size();
            rows = l->sgData->rowCount();
            return int(QDialog::Rejected);
        });
        // The action opens the list, which searches with an empty keyword before it is shown, so
        // the handler already sees four rows.
        env.main->actSpecimen->trigger();
        QCOMPARE(cls, QString("TfsSpecimen"));
        QCOMPARE(page, QString("Pengaturan Specimen / Penandatangan Dokumen"));
        QCOMPARE(size, QSize(960, 648));
        QCOMPARE(rows, 4);
        QCOMPARE(env.fake->calls.size(), 1);
        checkSearch(env.fake->calls[0], "");
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The name is checked first, then the unit; NIP and position title are not checked.
    void checksInOrder_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("jabatan");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString name = "Isikan nama yang valid!";
        const QString unit = "Pilih dulu nama unitnya!";
        // The name warning comes first even when the unit is also missing.
        QTest::newRow("everything empty") << ""
                                          << ""
                                          << "" << name << "edNama";
        // A single letter fails the name check even though NIP and position title are filled.
        QTest::newRow("one letter, no unit either") << "A"
                                                    << "123"
                                                    << "Kepala" << name << "edNama";
        QTest::newRow("one emoji is one character") << "😀"
                                                    << ""
                                                    << "" << name << "edNama";
        QTest::newRow("all three edits filled, no unit") << "Ratna"
                                                         << "198203042006042005"
                                                         << "Kepala" << unit << "btPilihUnit";
        // Two blanks pass the name check, so blanks are not trimmed away. The refusal then moves
        // on to the missing unit and focuses the pick button.
        QTest::newRow("two blanks, no unit") << "  "
                                             << ""
                                             << "" << unit << "btPilihUnit";
    }
    void checksInOrder() {
        QFETCH(QString, nama);
        QFETCH(QString, nip);
        QFETCH(QString, jabatan);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeEnv env;
        env.logIn();
        auto l = filledList(env);
        QString seenFocus, caption;
        bool open = false;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfsSpecimen_Edit*>(d);
            caption = d->windowTitle();
            type(d, "edNama", nama);
            type(d, "edNIP", nip);
            type(d, "edJabatan", jabatan);
            // Focus is put on save first, so the focus seen afterwards proves that the check moved
            // it to the field at fault.
            e->btSimpan->setFocus();
            e->btSimpan->click();
            seenFocus = focusName(d);
            // A result of 0 means the dialog was not accepted and stays open for correction.
            open = d->result() == 0;
            return int(QDialog::Rejected);
        });
        l->btTambah->click();
        QCOMPARE(caption, kTambah);
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QCOMPARE(seenFocus, focus);
        QVERIFY(open);
        // The checks refuse the save before any connection is made.
        QVERIFY(env.fake->events.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // "Pilih Data" opens the unit lookup as its caller; the pick writes the unit into the dialog, which then
    // saves. An official with an empty NIP and position title is saved with both sent as empty text.
    void addWithAPickedUnit() {
        FakeEnv env;
        env.logIn("u-5");
        auto l = filledList(env, "Pus");
        env.fake->answerFor("pilihUnit", kUnitColumns, kUnits);
        LookupSeen seen;
        QString problem, labelAfterPick, keyAfterPick;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfsSpecimen_Edit*>(d);
            // The edit dialog's jenis_transaksi selects the add path.
            if (e->jenis_transaksi != "tambah") problem += "mode; ";
            type(d, "edNama", "dr. O'Neil \"ä\" \\ 😀");
            // The lookup handler is pushed only now, while the edit dialog is showing, so it
            // answers the lookup that the pick button opens.
            env.seams.dialogs.push_back(unitLookup(env, seen, 2));
            d->findChild<QPushButton*>("btPilihUnit")->click();
            labelAfterPick = e->lbNamaUnit->text();
            keyAfterPick = e->unit_uuid();
            e->btSimpan->click();
            // Returning the dialog's own result lets a successful save end it as accepted.
            return d->result();
        });
        l->btTambah->click();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(env.seams.shown, (QStringList{"TfsSpecimen_Edit", "TfPilihUnit"}));
        QCOMPARE(seen.caption, QString("Pilih Unit"));
        QCOMPARE(seen.pemanggil, QString("TfsSpecimen_Edit"));
        QCOMPARE(seen.size, QSize(477, 442));
        QVERIFY(seen.fixed);
        QCOMPARE(seen.events, (QStringList{"connect", "open " + kPilihUnit, "close"}));  // searched before showing
        // calls[0] is the lookup's own search, made with an empty var_a.
        QCOMPARE(env.fake->calls[0].param("var_a"), QString());
        QCOMPARE(labelAfterPick, QString("Puskesmas Ngaliyan"));
        QCOMPARE(keyAfterPick, QString("unit-ngl"));
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
        // The three calls are the lookup search, the add, and the list refresh.
        QCOMPARE(env.fake->calls.size(), 3);
        const auto& add = env.fake->calls[1];
        QCOMPARE(add.text, kAdd);
        // The add is executed, not opened as a query.
        QVERIFY(!add.open);
        QCOMPARE(add.paramNames(), (QStringList{"var_nama", "var_nip", "var_jabatan", "var_unit", "var_admin"}));
        QCOMPARE(add.param("var_nama"), QString("dr. O'Neil \"ä\" \\ 😀"));
        QCOMPARE(add.param("var_nip"), QString(""));
        QCOMPARE(add.param("var_jabatan"), QString(""));
        QCOMPARE(add.param("var_unit"), QString("unit-ngl"));
        // var_admin carries the user id given to logIn.
        QCOMPARE(add.param("var_admin"), QString("u-5"));
        checkSearch(env.fake->calls[2], "Pus");  // the list refreshed with its keyword
        CHECK_NO_PROBLEMS(env.seams);
    }

    // "Ubah" fills from the row; the unit key comes from the row's hidden column and is sent unless a new
    // pick replaces it (name and key together). A lookup closed without a pick changes nothing.
    void changeKeepsOrReplacesTheUnit_data() {
        QTest::addColumn<int>("pickRow");  // -1: the lookup is not opened; 0: opened and closed without a pick
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("unit");
        QTest::newRow("unit kept without a pick") << -1 << "Puskesmas Sukajadi"
                                                  << "unit-pkm";
        QTest::newRow("lookup closed without a pick") << 0 << "Puskesmas Sukajadi"
                                                      << "unit-pkm";
        QTest::newRow("another unit picked") << 1 << "Instalasi Farmasi Dinas Kesehatan"
                                             << "unit-wh";
    }
    void changeKeepsOrReplacesTheUnit() {
        QFETCH(int, pickRow);
        QFETCH(QString, label);
        QFETCH(QString, unit);
        FakeEnv env;
        env.logIn("u-6");
        auto l = filledList(env, "Pus");
        // Grid row 2 holds kRows[1], which is s2 in unit-pkm with an empty NIP and position title.
        l->sgData->setRow(2);
        env.fake->answerFor("pilihUnit", kUnitColumns, kUnits);
        LookupSeen seen;
        QString problem, shownLabel;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfsSpecimen_Edit*>(d);
            if (d->windowTitle() != kUbah) problem += "caption " + d->windowTitle() + "; ";
            if (e->jenis_transaksi != "ubah") problem += "mode; ";
            const QStringList shown{editNamed(d, "edNama")->text(), editNamed(d, "edNIP")->text(), editNamed(d, "edJabatan")->text(),
                                    e->lbNamaUnit->text(), e->unit_uuid()};
            // The expected values are name, NIP, title, unit name and unit key, which are kColumns
            // fields 4, 3, 5, 2 and 1.
            const QStringList want{kRows[1][4], kRows[1][3], kRows[1][5], kRows[1][2], kRows[1][1]};
            if (shown != want) problem += "filled with " + shown.join('|') + "; ";
            if (pickRow >= 0) {
                env.seams.dialogs.push_back(unitLookup(env, seen, pickRow));
                d->findChild<QPushButton*>("btPilihUnit")->click();
            }
            shownLabel = e->lbNamaUnit->text();
            e->btSimpan->click();
            return d->result();
        });
        l->btUbah->click();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(shownLabel, label);
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan perubahan data!")});
        // The refresh search is always last, and when the lookup was opened its search comes
        // first. Counting from the end therefore finds the change call in all three rows.
        const auto& ch = env.fake->calls[env.fake->calls.size() - 2];
        QCOMPARE(ch.text, kChange);
        QCOMPARE(ch.paramNames(),
                 (QStringList{"var_uuid", "var_nama", "var_nip", "var_jabatan", "var_unit", "var_admin"}));
        QCOMPARE(ch.param("var_uuid"), QString("s2"));
        QCOMPARE(ch.param("var_nama"), kRows[1][4]);
        QCOMPARE(ch.param("var_nip"), QString(""));
        QCOMPARE(ch.param("var_jabatan"), QString(""));
        // Picking lookup row 1 sends unit-wh. Otherwise the row's own unit-pkm is sent.
        QCOMPARE(ch.param("var_unit"), unit);
        QCOMPARE(ch.param("var_admin"), QString("u-6"));
        checkSearch(env.fake->calls.last(), "Pus");
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A unit lookup whose search found nothing writes an empty key when "Pilih" is pressed: the save is then
    // refused as having no unit.
    void pickOnAnEmptyLookupLeavesNoUnit() {
        FakeEnv env;
        env.logIn();
        auto l = filledList(env);
        // Grid row 1 is s1 in unit-wh, so the dialog starts with a unit that the empty pick then
        // wipes.
        l->sgData->setRow(1);
        env.fake->answerFor("pilihUnit", kUnitColumns, {});
        LookupSeen seen;
        // The key starts as "?" so that a handler that never ran cannot pass as an empty key.
        QString key = "?";
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfsSpecimen_Edit*>(d);
            // Row 1 is picked on a lookup grid that has no data rows.
            env.seams.dialogs.push_back(unitLookup(env, seen, 1));
            d->findChild<QPushButton*>("btPilihUnit")->click();
            key = e->unit_uuid();
            // The log is cleared so the final check proves the save itself made no call.
            env.fake->clear();
            e->btSimpan->click();
            return int(QDialog::Rejected);
        });
        l->btUbah->click();
        QCOMPARE(key, QString());
        QCOMPARE(env.seams.messages, QList<Message>{warning("Pilih dulu nama unitnya!")});
        QVERIFY(env.fake->events.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }

    void failedSaveKeepsTheInput_data() {
        QTest::addColumn<bool>("connectFails");
        QTest::addColumn<Message>("message");
        QTest::newRow("no connection") << true << warning("Gagal terhubung ke Server!");
        QTest::newRow("refused by the server")
            << false << warning("Pejabat dengan nama ini sudah terdaftar di unit tersebut!");
    }
    void failedSaveKeepsTheInput() {
        QFETCH(bool, connectFails);
        QFETCH(Message, message);
        FakeEnv env;
        env.logIn();
        auto l = filledList(env);
        // Grid row 3 is Ratna in Puskesmas Sukajadi, unit-pkm.
        l->sgData->setRow(3);
        QStringList kept;
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfsSpecimen_Edit*>(d);
            type(d, "edJabatan", "Plt. Kepala");
            if (connectFails) {
                // The next connect fails, so no call is recorded. In the other row the server
                // answers the change with an error text, which is shown as the warning.
                env.fake->failConnects(1);
            } else {
                env.fake->queueError(message.text);
            }
            e->btSimpan->click();
            result = d->result();
            kept << editNamed(d, "edNama")->text() << editNamed(d, "edJabatan")->text() << e->lbNamaUnit->text()
                 << e->unit_uuid();
            return int(QDialog::Rejected);
        });
        l->btUbah->click();
        QCOMPARE(env.seams.messages, QList<Message>{message});
        // After a failed save the dialog is still open with what was typed, and the connection is
        // closed.
        QCOMPARE(result, 0);
        QCOMPARE(kept, (QStringList{"Ratna", "Plt. Kepala", "Puskesmas Sukajadi", "unit-pkm"}));
        QCOMPARE(env.fake->calls.size(), connectFails ? 0 : 1);
        QVERIFY(!env.connectionActive());
        CHECK_NO_PROBLEMS(env.seams);
    }

    void deleteSendsTheRowKey() {
        FakeEnv env;
        env.logIn("u-3");
        auto l = filledList(env, "Rat");
        l->sgData->setRow(3);
        // A true answer confirms the delete question.
        env.seams.answers = {true};
        l->btHapus->click();
        QCOMPARE(env.seams.messages,
                 (QList<Message>{confirmation("Hapus data terpilih?"), information("Data berhasil dihapus!")}));
        // The delete is executed on one connection, and the list then searches on a fresh one.
        QCOMPARE(env.fake->events,
                 (QStringList{"connect", "exec " + kRemove, "close", "connect", "open " + kSearch, "close"}));
        QCOMPARE(env.fake->calls[0].param("var_uuid"), QString("s3"));
        QCOMPARE(env.fake->calls[0].param("var_admin"), QString("u-3"));
        checkSearch(env.fake->calls[1], "");
        // After a delete the list searches with an empty keyword and empties the keyword edit,
        // even though "Rat" was typed before.
        QCOMPARE(l->edKeyword->text(), QString());
        CHECK_NO_PROBLEMS(env.seams);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAdminSpecimen)
#include "tst_admin_specimen.moc"
