// The eight master screens against the real reference server: add, search, change and delete through the
// screens, names with quotes, backslashes, emoji and 300 characters back byte for byte, a longer name
// refused with the server's message, and a delete of a record still in use refused with the record kept.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "masters/masters.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

namespace {

using RealEnv = ServerEnv;

// A text as an SQL literal that no escaping can get wrong.
QString hx(const QString& s) {
    return "CONVERT(X'" + QString::fromLatin1(s.toUtf8().toHex()) + "' USING utf8mb4) COLLATE utf8mb4_unicode_ci";
}

// Records of this run carry a tag of their own, so neither the demo data nor other runs get in the way.
struct Fixture {
    QString tag, unit, admin, session;  // admin: the user's own key, as the audit trail names it
};
Fixture fx;

struct Master {
    QString tag;
    std::function<MasterList*()> make;
    QString table, key, name;  // where the record is stored
    QStringList extraInputs;   // edits besides edNama, in order
    QStringList extraColumns;  // their stored columns
    QString tooLong;           // the server's refusal of a 301-character name
};

QList<Master> masters() {
    const QStringList supplierInputs{"edAlamat", "edTelefon", "edEmail"};
    return {
        {"unit",
         [] { return new TfmUnit; },
         "unit",
         "unit_uuid",
         "unit_nama",
         {},
         {"unit_jenis"},
         "Nama unit terlalu panjang (maksimal 300 karakter)!"},
        {"jenis",
         [] { return new TfmJenis; },
         "jenis",
         "jenis_uuid",
         "jenis_nama",
         {},
         {},
         "Nama jenis terlalu panjang (maksimal 300 karakter)!"},
        {"satuan",
         [] { return new TfmSatuan; },
         "satuan",
         "satuan_uuid",
         "satuan_nama",
         {},
         {},
         "Nama satuan terlalu panjang (maksimal 300 karakter)!"},
        {"program",
         [] { return new TfmProgram; },
         "program",
         "program_uuid",
         "program_nama",
         {},
         {},
         "Nama program terlalu panjang (maksimal 300 karakter)!"},
        {"sumber dana",
         [] { return new TfmSumberDana; },
         "sumberdana",
         "dana_uuid",
         "dana_nama",
         {},
         {},
         "Nama sumber dana terlalu panjang (maksimal 300 karakter)!"},
        {"bahan",
         [] { return new TfmBahan; },
         "zat",
         "zat_uuid",
         "zat_nama",
         {"rzmKeterangan"},
         {"zat_keterangan"},
         "Nama bahan terlalu panjang (maksimal 300 karakter)!"},
        {"pbf",
         [] { return new TfmPBF; },
         "pbf",
         "pbf_uuid",
         "pbf_nama",
         supplierInputs,
         {"pbf_alamat", "pbf_telephone", "pbf_email"},
         "Nama PBF terlalu panjang (maksimal 300 karakter)!"},
        {"principal",
         [] { return new TfmPrincipal; },
         "principal",
         "prcp_uuid",
         "prcp_nama",
         supplierInputs,
         {"prcp_alamat", "prcp_telephone", "prcp_email"},
         "Nama principal terlalu panjang (maksimal 300 karakter)!"},
    };
}

const Master& masterNamed(const QString& tag) {
    static const QList<Master> all = masters();
    for (const Master& m : all)
        if (m.tag == tag) return m;
    qFatal("no master %s", qPrintable(tag));
}

// A name with quotes, backslashes, an emoji and non-ASCII letters, padded to exactly `chars` characters.
QString oddName(const QString& lead, int chars) {
    QString s = lead + " O'Neil \"Apotik\" C:\\obat\\ 💊 Ünïcödé ";
    while (s.toUcs4().size() < chars) s += QChar(char16_t(u'a' + s.size() % 26));
    return s;
}

// The stored texts of a record by key: name, then the extra columns, byte for byte as hex.
QStringList storedHex(const Master& m, const QString& key) {
    QStringList cols{"HEX(" + m.name + ")"};
    for (const QString& c : m.extraColumns) cols << "HEX(" + c + ")";
    const QStringList rows =
        rootSql("SELECT " + cols.join(", ") + " FROM " + m.table + " WHERE " + m.key + " = " + hx(key));
    return rows.isEmpty() ? QStringList{} : rows[0].split(u'\t');
}

QString hexOf(const QString& s) {
    return QString::fromLatin1(s.toUtf8().toHex().toUpper());
}

// Fills the open edit dialog as a user types and presses "Simpan"; the dialog's result.
int fillAndSave(QDialog* d, const QString& name, const QStringList& extra, const Master& m) {
    auto* nama = d->findChild<QLineEdit*>("edNama");
    nama->clear();
    typeText(nama, name);
    for (int i = 0; i < m.extraInputs.size(); ++i) {
        if (auto* memo = d->findChild<QPlainTextEdit*>(m.extraInputs[i])) {
            memo->setPlainText(extra.value(i));
        } else if (auto* e = d->findChild<QLineEdit*>(m.extraInputs[i])) {
            e->clear();
            typeText(e, extra.value(i));
        }
    }
    qobject_cast<MasterEdit*>(d)->btSimpanClick();
    return d->result();
}

int rowOfName(const StringGrid* g, const QString& name) {
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(2, r) == name) return r;
    return -1;
}

}  // namespace

class TestMastersServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        fx.tag = QStringLiteral("Mz%1q").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
        const QStringList out = rootSql(
            "SET NAMES utf8mb4; SET @t = " + hx(fx.tag) +
            ";"
            "SET @u = UUID(); INSERT INTO unit VALUES (@u, CONCAT('Unit Admin ', @t), 'i');"
            "SET @r = UUID(); INSERT INTO role (role_uuid, role_nama) VALUES (@r, CONCAT('Role ', @t));"
            "SET @a = UUID(); INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid,"
            " user_unit_uuid, user_aktif) VALUES (@a, LEFT(CONCAT('9', FLOOR(RAND() * 1e17)), 18),"
            " CONCAT('Admin ', @t), LOWER(HEX(RANDOM_BYTES(16))), SHA2('x', 256), @r, @u, '1');"
            "SELECT @u, @a;");
        QCOMPARE(out.size(), 1);
        const QStringList keys = out[0].split(u'\t');
        fx.unit = keys[0];
        fx.admin = keys[1];
        fx.session = sessionFor(fx.admin);
    }

    // Add, search, change and delete through the screens with names that test the whole road.
    void roundTripThroughTheScreens_data() {
        QTest::addColumn<QString>("master");
        for (const Master& m : masters()) QTest::newRow(qPrintable(m.tag)) << m.tag;
    }
    void roundTripThroughTheScreens() {
        QFETCH(QString, master);
        const Master& m = masterNamed(master);
        RealEnv env;
        env.main->user_uuid = fx.session;
        std::unique_ptr<MasterList> l(m.make());
        const QString tag = fx.tag + "rt";  // found by this keyword: only this test's records
        const QString first = oddName("Tambah " + tag + " " + m.tag, 300);
        // The substance's description has line breaks; the suppliers' address is one line.
        const QStringList extraFirst{m.tag == "bahan" ? "Keterangan 'x' \\ \"y\"\nbaris 2 😀\n\nbaris 4 "
                                                      : "Jl. Asia-Afrika No. 8 'B' \\ \"C\" lantai 2 😀",
                                     "+62 22 'x' \\ 1", "o'neil+\"x\"@apotik.id"};
        l->edKeyword->setText(tag);
        l->btFilterClick();
        QCOMPARE(env.seams.messages, QList<Message>{});
        QCOMPARE(l->lbJumlah->text(), QString("Jumlah data : 0"));

        // Add: stored and shown byte for byte, and found again by the list's keyword.
        env.seams.dialogs.push_back([&](QDialog* d) { return fillAndSave(d, first, extraFirst, m); });
        l->btTambah->click();
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
        QCOMPARE(l->edKeyword->text(), tag);
        QCOMPARE(l->sgData->rowCount(), 2);
        QCOMPARE(l->sgData->cell(2, 1), first);
        const QString key = l->sgData->cell(0, 1);
        QStringList stored = storedHex(m, key);
        QCOMPARE(stored.value(0), hexOf(first));
        if (m.tag == "unit") {
            QCOMPARE(stored.value(1), hexOf("i"));
            QCOMPARE(l->sgData->cell(3, 1), QString("Internal"));
        }
        for (int i = 0; i < m.extraInputs.size(); ++i) {
            QCOMPARE(stored.value(1 + i), hexOf(extraFirst[i]));
            QCOMPARE(l->sgData->cell(3 + i, 1), extraFirst[i]);
        }
        QCOMPARE(rootSql("SELECT audit_admin, audit_aksi FROM audit_log WHERE audit_kunci = " + hx(key)),
                 QStringList{fx.admin + "\tTAMBAH"});

        // The keyword matches part of the name in any letter case.
        l->edKeyword->setText(tag.toUpper().mid(1));
        l->btFilterClick();
        QCOMPARE(rowOfName(l->sgData, first), 1);

        // A name longer than the server keeps is refused with its message; the dialog keeps the input.
        env.seams.messages.clear();
        const QString tooLong = oddName("Panjang " + fx.tag, 301);
        QString kept;
        env.seams.dialogs.push_back([&](QDialog* d) {
            const int r = fillAndSave(d, tooLong, extraFirst, m);
            kept = d->findChild<QLineEdit*>("edNama")->text();
            return r;
        });
        l->btTambah->click();
        QCOMPARE(env.seams.messages, QList<Message>{warning(m.tooLong)});
        QCOMPARE(kept, tooLong);
        QCOMPARE(
            rootSql("SELECT COUNT(*) FROM " + m.table + " WHERE " + m.name + " LIKE " + hx("Panjang " + fx.tag + "%")),
            QStringList{"0"});

        // Change the row: the new texts stored and shown byte for byte under the same key.
        env.seams.messages.clear();
        const QString second = oddName("Ubah " + tag + " " + m.tag + " \\'", 120);
        const QStringList extraSecond{"", "", "\\"};
        l->sgData->setRow(rowOfName(l->sgData, first));
        env.seams.dialogs.push_back([&](QDialog* d) {
            if (m.tag == "unit") d->findChild<QComboBox*>("cbJenis")->setCurrentIndex(1);
            return fillAndSave(d, second, extraSecond, m);
        });
        l->btUbah->click();
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan perubahan data!")});
        const int row = rowOfName(l->sgData, second);
        QVERIFY(row > 0);
        QCOMPARE(l->sgData->cell(0, row), key);
        stored = storedHex(m, key);
        QCOMPARE(stored.value(0), hexOf(second));
        if (m.tag == "unit") {
            QCOMPARE(stored.value(1), hexOf("e"));
            QCOMPARE(l->sgData->cell(3, row), QString("Eksternal"));
            QCOMPARE(l->sgData->cell(4, row), QString("e"));
        }
        for (int i = 0; i < m.extraInputs.size(); ++i) QCOMPARE(stored.value(1 + i), hexOf(extraSecond[i]));

        // Delete: asked, done, the keyword emptied and the list searched again.
        env.seams.messages.clear();
        l->sgData->setRow(row);
        env.seams.answers = {true};
        l->btHapus->click();
        QCOMPARE(env.seams.messages,
                 (QList<Message>{confirmation("Hapus data terpilih?"), information("Data berhasil dihapus!")}));
        QCOMPARE(l->edKeyword->text(), QString());
        QCOMPARE(storedHex(m, key), QStringList{});
        QCOMPARE(rowOfName(l->sgData, second), -1);
        QVERIFY(!env.data.fdx.active());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A record still in use is not deleted: the server's message, the record and the list as they were.
    void deleteOfARecordInUseIsRefused_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("setup");  // root SQL that puts the record (@k) in use
        QTest::addColumn<QString>("message");
        const QString sediaan =
            "INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid, sediaan_dosis,"
            " sediaan_program, sediaan_program_uuid, sediaan_komposisi) VALUES (UUID(), CONCAT('Sediaan ', @t, @n),"
            " %1, %2, 1, %3, %4, '');";
        const QString anyJenis = "(SELECT jenis_uuid FROM jenis LIMIT 1)";
        const QString anySatuan = "(SELECT satuan_uuid FROM satuan LIMIT 1)";
        const QString document =
            "SET @d = UUID(); INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_unit_tujuan, "
            "trans_pbf,"
            " trans_sumberdana, trans_tanggal, trans_no, trans_keterangan, trans_dibuat, trans_dibuat_oleh, "
            "trans_diubah,"
            " trans_diubah_oleh) VALUES (@d, %1, @u, %2, %3, %4, NOW(), 'SBBK', '', NOW(), 'x', NOW(), 'x');";
        QTest::newRow("unit with a user") << "unit"
                                          << ""
                                          << "Unit ini masih dipakai oleh data user, tidak bisa dihapus!";
        QTest::newRow("jenis of a sediaan") << "jenis" << sediaan.arg("@k", anySatuan, "'0'", "NULL")
                                            << "Jenis ini masih dipakai oleh data sediaan, tidak bisa dihapus!";
        QTest::newRow("satuan of a sediaan") << "satuan" << sediaan.arg(anyJenis, "@k", "'0'", "NULL")
                                             << "Satuan ini masih dipakai oleh data sediaan, tidak bisa dihapus!";
        QTest::newRow("program of a sediaan") << "program" << sediaan.arg(anyJenis, anySatuan, "'1'", "@k")
                                              << "Program ini masih dipakai oleh data sediaan, tidak bisa dihapus!";
        QTest::newRow("sumber dana of a document") << "sumber dana" << document.arg("'pengadaan'", "NULL", "NULL", "@k")
                                                   << "Sumber dana ini masih dipakai oleh dokumen, tidak bisa dihapus!";
        QTest::newRow("pbf of a return document") << "pbf" << document.arg("'retur_keluar'", "@k", "@k", "NULL")
                                                  << "PBF ini masih dipakai oleh dokumen retur, tidak bisa dihapus!";
        QTest::newRow("principal of a document line")
            << "principal"
            << document.arg("'pengadaan'", "NULL", "NULL", "NULL") + sediaan.arg(anyJenis, anySatuan, "'0'", "NULL") +
                   "INSERT INTO trans_detail (transd_trans_uuid, transd_sediaan, transd_principal, transd_batch,"
                   " transd_expired, transd_qty, transd_hargasatuan, transd_atribusi, transd_nilai_atribusi,"
                   " transd_hargaperolehan, transd_dibuat, transd_dibuat_oleh, transd_diubah, transd_diubah_oleh)"
                   " SELECT @d, sediaan_uuid, @k, 'B1', '2030-01-01', 1, 1, 0, 0, 1, NOW(), 'x', NOW(), 'x' FROM "
                   "sediaan"
                   " WHERE sediaan_nama = CONCAT('Sediaan ', @t, @n);"
            << "Principal ini masih dipakai oleh rincian dokumen, tidak bisa dihapus!";
    }
    void deleteOfARecordInUseIsRefused() {
        QFETCH(QString, master);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        const Master& m = masterNamed(master);
        const QString n = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
        const QString name = "Dipakai " + fx.tag + " " + n;
        QString key;
        if (m.tag == "unit") {
            // The administrator's own unit has a user.
            key = fx.unit;
        } else {
            key = rootSql("SET NAMES utf8mb4; SET @t = " + hx(fx.tag) + "; SET @n = " + hx(n) +
                          "; SET @u = " + hx(fx.unit) + "; SET @k = UUID(); INSERT INTO " + m.table + " (" + m.key +
                          ", " + m.name + (m.tag == "bahan" ? ", zat_keterangan" : "") + ") VALUES (@k, " + hx(name) +
                          (m.tag == "bahan" ? ", ''" : "") + "); " + setup + " SELECT @k;")
                      .value(0);
        }
        const QString shown =
            rootSql("SELECT " + m.name + " FROM " + m.table + " WHERE " + m.key + " = " + hx(key)).value(0);
        RealEnv env;
        env.main->user_uuid = fx.session;
        std::unique_ptr<MasterList> l(m.make());
        l->edKeyword->setText(shown);
        l->btFilterClick();
        QCOMPARE(l->sgData->rowCount(), 2);
        QCOMPARE(l->sgData->cell(0, 1), key);
        env.seams.answers = {true};
        l->btHapus->click();
        QCOMPARE(env.seams.messages, (QList<Message>{confirmation("Hapus data terpilih?"), warning(message)}));
        QCOMPARE(l->edKeyword->text(), shown);
        QCOMPARE(l->sgData->cell(0, 1), key);
        QCOMPARE(rootSql("SELECT COUNT(*) FROM " + m.table + " WHERE " + m.key + " = " + hx(key)), QStringList{"1"});
        QVERIFY(!env.data.fdx.active());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A change of a record that another user has deleted meanwhile is refused; the dialog stays open.
    void changeOfADeletedRecordIsRefused() {
        RealEnv env;
        env.main->user_uuid = fx.session;
        TfmJenis l;
        const QString name = "Hilang " + fx.tag;
        const QString key =
            rootSql("SET @k = UUID(); INSERT INTO jenis VALUES (@k, " + hx(name) + "); SELECT @k;").value(0);
        l.edKeyword->setText(name);
        l.btFilterClick();
        QCOMPARE(l.sgData->cell(0, 1), key);
        rootSql("DELETE FROM jenis WHERE jenis_uuid = " + hx(key));
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            qobject_cast<MasterEdit*>(d)->btSimpanClick();
            result = d->result();
            return result;
        });
        l.btUbah->click();
        QCOMPARE(result, 0);
        QCOMPARE(env.seams.messages, QList<Message>{warning("Data jenis tidak ditemukan, mungkin sudah dihapus!")});
    }
};

QTEST_MAIN(TestMastersServer)
#include "tst_masters_server.moc"
