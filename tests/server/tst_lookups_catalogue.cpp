// The sediaan catalogue against the real reference server: a sediaan added through the dialog, with its
// kind, unit of measure and programme chosen in the lookups, comes back in the list exactly as typed with
// the server's display texts; the server's refusals reach the user and keep the dialog open.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "lookups/lookups.h"
#include "masters/sediaan.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/controls.h"
#include "widgets/stringgrid.h"

namespace {
// Logged in with a session of the first active user.
struct AdminEnv : RealEnv {
    // Each test builds its own env, so the session of the chosen user is opened anew for every
    // test before the list or dialog is created.
    AdminEnv() { main->user_uuid = sessionFor(admin()); }
    // The static local runs the query only on the first call and reuses its result for the whole
    // run. With no active user, value(0) yields an empty string, which initTestCase checks.
    static QString admin() {
        static const QString a =
            rootSql("SELECT user_uuid FROM `user` WHERE user_aktif = '1' ORDER BY user_nip LIMIT 1").value(0);
        return a;
    }
};

// A random tag per run names every record this run creates, so keyword searches find only them and
// other runs or the demo data do not clash.
QString tag;
// Server-generated keys of the run's lookup records, filled by initTestCase and used by the
// comparisons and by cleanupTestCase.
QString jenis, satuan, program, stockUnit, dana;

// Searches the lookup the next modal showing brings up with `keyword`, then picks its first row (or closes it).
void searchAndPick(AdminEnv& env, const QString& keyword, bool pick = true) {
    // The handler must be queued before the click that opens the lookup, because the lookup runs
    // modally inside that click and takes the handler then.
    env.seams.dialogs.push_back([keyword, pick](QDialog* d) {
        auto* l = qobject_cast<LookupDialog*>(d);
        l->edKeyword->setText(keyword);
        // Searching with the tagged name narrows the list to the run's record, so picking the
        // first row picks that record.
        l->search();
        if (pick) {
            l->pick();
        } else {
            d->close();
        }
        // The dialog's own result is handed back as the modal's outcome: accepted after pick,
        // unchanged after close.
        return d->result();
    });
}

// The grid row of the list whose name column is `name`, or 0.
int rowOf(const StringGrid* g, const QString& name) {
    // Row 0 is the header, so the scan starts at 1 and 0 can mean "not found". Column 12 holds the
    // name, as in the expected columns below.
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(12, r) == name) return r;
    return 0;
}
}  // namespace

class TestCatalogueServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // bounded(1000000, 9999999) gives seven digits, so a tag such as "Kt4821937q" is always
        // ten characters long.
        tag = QStringLiteral("Kt%1q").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
        // The keys are made by UUID() on the server and read back through the final SELECT. SET
        // NAMES utf8mb4 lets names with four-byte characters such as the emoji below be stored.
        const QStringList out = rootSql("SET NAMES utf8mb4; SET @t = " + sqlString(tag) +
                                        "; SET @j = UUID(); INSERT INTO jenis VALUES (@j, CONCAT('Jenis ', @t));"
                                        "SET @s = UUID(); INSERT INTO satuan VALUES (@s, CONCAT('Satuan ', @t));"
                                        "SET @p = UUID(); INSERT INTO program VALUES (@p, CONCAT('Program ', @t));"
                                        "SET @u = UUID(); INSERT INTO unit VALUES (@u, CONCAT('Unit ', @t), 'e');"
                                        "SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, CONCAT('Dana ', @t));"
                                        "SELECT @j, @s, @p, @u, @d;");
        // rootSql returns each result row as tab-separated text, so the SELECT row splits into the
        // five keys in the order they were selected.
        const QStringList k = out.value(0).split('\t');
        QCOMPARE(k.size(), 5);
        jenis = k[0], satuan = k[1], program = k[2], stockUnit = k[3], dana = k[4];
        QVERIFY(!AdminEnv::admin().isEmpty());
    }
    // Stock goes before sediaan, and sediaan before the kinds and units they refer to. Every
    // sediaan the tests create uses the run's jenis, so deleting by sediaan_jenis_uuid removes all
    // of them.
    void cleanupTestCase() {
        rootSql("DELETE FROM stok WHERE stok_unit = " + sqlString(stockUnit) +
                "; DELETE FROM sediaan WHERE sediaan_jenis_uuid = " + sqlString(jenis) +
                "; DELETE FROM jenis WHERE jenis_uuid = " + sqlString(jenis) + "; DELETE FROM satuan WHERE satuan_uuid = " +
                sqlString(satuan) + "; DELETE FROM program WHERE program_uuid = " + sqlString(program) +
                "; DELETE FROM unit WHERE unit_uuid = " + sqlString(stockUnit) +
                "; DELETE FROM sumberdana WHERE dana_uuid = " + sqlString(dana) + ";");
    }

    void addedSediaanComesBackAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withProgramme");
        QTest::addColumn<QString>("nusp");
        QTest::newRow("quotes, backslash, non-ASCII, blanks")
            << " Obat 'kutip' \"dua\" \\ ÄÖÜ é 😀 " + tag + " " << true << "NUSP 'x' \\ 1";
        QTest::newRow("plain, no NUSP, no programme") << "Parasetamol 500 mg " + tag << false << "";
        // 250 letters plus the ten-character tag make a 260-character name.
        QTest::newRow("long name") << QString(250, 'W') + tag << false << "N1";
    }
    void addedSediaanComesBackAsTyped() {
        QFETCH(QString, name);
        QFETCH(bool, withProgramme);
        QFETCH(QString, nusp);
        AdminEnv env;
        TfmSediaan list;
        // After the save the list searches again with this keyword, so only this run's sediaan
        // appear.
        list.edKeyword->setText(tag);
        auto* d = new TfmSediaan_Edit(&list);
        // "tambah" puts the dialog into add mode, which the save path reads.
        d->jenis_transaksi = "tambah";
        d->edNama->setText(name);
        d->edDosis->setValue(10);
        d->edNUSP->setText(nusp);
        searchAndPick(env, "Jenis " + tag);
        d->btPilihJenis->click();
        searchAndPick(env, "Satuan " + tag);
        d->btPilihSatuan->click();
        if (withProgramme) {
            // Ticking the programme box first asks a question. This answer lets it go on to the
            // lookup.
            env.seams.answers = {true};
            searchAndPick(env, "Program " + tag);
            d->chkObatProgram->click();
            // The checkbox shows the picked programme behind the "Obat Program - " prefix.
            QCOMPARE(d->chkObatProgram->text(), "Obat Program - Program " + tag);
        }
        d->chkPsikotropika->setChecked(true);
        QCOMPARE(d->lbJenis->text(), "Jenis " + tag);
        QCOMPARE(d->field("satuan_uuid"), satuan);
        // Saves. On success the dialog is accepted and an information message is recorded.
        d->RzButton3Click();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.messages.last(), information("Berhasil menyimpan data!"));
        QCOMPARE(d->result(), int(QDialog::Accepted));
        delete d;

        // The list was searched again with its keyword: the new record with the server's display texts.
        const StringGrid* g = list.sgData;
        const int r = rowOf(g, name);
        QVERIFY2(r > 0, "the new sediaan is not in the list");
        // Entry c-1 is compared with grid column c. Columns not set by the test carry the server's
        // defaults, and column 23 shows "-" for an empty NUSP. For example, c = 13 gives "Jenis "
        // + tag.
        const QStringList expected{jenis,
                                   satuan,
                                   "0",
                                   withProgramme ? "1" : "0",
                                   withProgramme ? program : "",
                                   "0",
                                   "0",
                                   "1",
                                   "2",
                                   "2",
                                   "",
                                   name,
                                   "Jenis " + tag,
                                   "Satuan " + tag,
                                   "Tidak",
                                   withProgramme ? "Ya" : "Tidak",
                                   withProgramme ? "Program " + tag : "",
                                   "Tidak",
                                   "Tidak",
                                   "Ya",
                                   "Kategori C",
                                   "Non-Essensial",
                                   nusp.isEmpty() ? "-" : nusp};
        for (int c = 1; c <= 23; ++c)
            if (c != 11) QCOMPARE(g->cell(c, r), expected[c - 1]);
        // Column 0 holds the server-generated key in its 36-character text form.
        QCOMPARE(g->cell(0, r).size(), 36);
        QVERIFY(!env.data.fdx.active());
    }

    void serverRefusalsKeepTheDialog_data() {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("programme ticked, none found") << "noProgramme"
                                                      << "Obat program harus memilih programnya!";
        QTest::newRow("name taken") << "duplicate"
                                    << "Nama sediaan sudah ada!";
        QTest::newRow("kind deleted meanwhile") << "unknownKind"
                                                << "Jenis sediaan tidak ditemukan, pilih ulang jenisnya!";
    }
    void serverRefusalsKeepTheDialog() {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        AdminEnv env;
        // A sediaan named "Dobel " + tag is stored beforehand, so the typed "DOBEL " + tag clashes
        // with it.
        if (case_ == "duplicate")
            rootSql(
                "SET NAMES utf8mb4; INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, "
                "sediaan_satuan_uuid, sediaan_dosis, sediaan_komposisi) VALUES (UUID(), " +
                sqlString("Dobel " + tag) + ", " + sqlString(jenis) + ", " + sqlString(satuan) + ", 1, '')");
        TfmSediaan list;
        TfmSediaan_Edit d;
        d.jenis_transaksi = "tambah";
        // The server compares names without regard to letter case.
        d.edNama->setText(case_ == "duplicate" ? "DOBEL " + tag : "Baru " + tag);
        d.edDosis->setValue(1);
        searchAndPick(env, "Jenis " + tag);
        d.btPilihJenis->click();
        searchAndPick(env, "Satuan " + tag);
        d.btPilihSatuan->click();
        if (case_ == "noProgramme") {
            env.seams.answers = {true};
            // The search finds nothing and the lookup is closed without a pick. The box stays
            // ticked while program_uuid stays empty, which the save must refuse.
            searchAndPick(env, "tidak ada program seperti ini " + tag, false);
            d.chkObatProgram->click();
            QVERIFY(d.chkObatProgram->isChecked());
            QCOMPARE(d.field("program_uuid"), QString());
        }
        // The kind key is replaced with one the run never created, so the server cannot find the
        // kind.
        if (case_ == "unknownKind") d.setField("jenis_uuid", "a0000000-0000-0000-0000-00000000000a");
        d.RzButton3Click();
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.messages.last(), warning(message));
        // Result 0 means the dialog was not accepted and stays open with its fields, such as the
        // unit of measure, intact.
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.field("satuan_uuid"), satuan);
        // No record named "Baru " + tag may have been stored. In the duplicate case the typed name
        // differs, so this count stays 0 there as well.
        QCOMPARE(rootSql("SELECT COUNT(*) FROM sediaan WHERE sediaan_nama = " + sqlString("Baru " + tag)).value(0),
                 QString("0"));
    }

    void deleteRefusedWhileThereIsStock() {
        AdminEnv env;
        // Two sediaan are inserted, and only "Hapus Stok" gets a stock row of 5 in the run's unit.
        // The INSERT … SELECT finds that sediaan's key by its name.
        rootSql(
            "SET NAMES utf8mb4; INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, "
            "sediaan_satuan_uuid, sediaan_dosis, sediaan_komposisi) VALUES (UUID(), " +
            sqlString("Hapus Stok " + tag) + ", " + sqlString(jenis) + ", " + sqlString(satuan) + ", 1, ''), (UUID(), " +
            sqlString("Hapus Bebas " + tag) + ", " + sqlString(jenis) + ", " + sqlString(satuan) +
            ", 1, ''); INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, "
            "stok_sumberdana, stok_harga, stok_jumlah, stok_diubah) SELECT UUID(), " +
            sqlString(stockUnit) + ", sediaan_uuid, 'B1', '2027-01-01', " + sqlString(dana) +
            ", 100, 5, NOW(3) FROM sediaan WHERE sediaan_nama = " + sqlString("Hapus Stok " + tag) + ";");
        TfmSediaan list;
        // The keyword is not tagged, so other rows may show up as well. rowOf matches the full
        // tagged names.
        list.edKeyword->setText("Hapus ");
        list.btFilterClick();
        const int withStock = rowOf(list.sgData, "Hapus Stok " + tag);
        QVERIFY(withStock > 0);
        list.sgData->setRow(withStock);
        // Answers the delete confirmation with yes.
        env.seams.answers = {true};
        list.btHapusClick();
        // The refusal leaves two messages, the second a warning. The row and the keyword both
        // stay.
        QCOMPARE(env.seams.messages.size(), 2);
        QCOMPARE(env.seams.messages[1].kind, msg::Kind::Warning);
        QVERIFY(rowOf(list.sgData, "Hapus Stok " + tag) > 0);
        QCOMPARE(list.edKeyword->text(), QString("Hapus "));

        list.sgData->setRow(rowOf(list.sgData, "Hapus Bebas " + tag));
        env.seams.answers = {true};
        list.btHapusClick();
        QCOMPARE(env.seams.messages.last(), information("Data berhasil dihapus!"));
        // After a successful delete the keyword is cleared and the list refreshed. The freed
        // record is gone and the one with stock is still listed.
        QCOMPARE(list.edKeyword->text(), QString());
        QCOMPARE(rowOf(list.sgData, "Hapus Bebas " + tag), 0);
        QVERIFY(rowOf(list.sgData, "Hapus Stok " + tag) > 0);
        CHECK_NO_PROBLEMS(env.seams);
    }
};

QTEST_MAIN(TestCatalogueServer)
#include "tst_lookups_catalogue.moc"
