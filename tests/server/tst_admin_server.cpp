// Users, the own-password change and the signing officials through their screens against the real reference
// server with its demo data: a user added through the screen logs in with its password, a changed password
// replaces the old one, no column ever holds a typed password, and every refusal arrives as its message.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "admin/admin.h"
#include "admin/ubahpassword.h"
#include "lookups/lookups.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

namespace {

const QString kAdminNip = "198503122010012003";
const QString kAdminPass = "Farmasi#2024";
const QString kWarehouse = "Instalasi Farmasi Dinas Kesehatan";
const QString kLoginFailed = "Login gagal!\r\rperiksa apakah user dan password sudah sesuai";

QString randomNip() {
    QString nip = "19";
    for (int i = 0; i < 16; ++i) nip += QChar('0' + QRandomGenerator::global()->bounded(10));
    return nip;
}

// A text as an SQL hex literal of its UTF-8 bytes: reaches the root client byte for byte.
QString hex(const QString& s) {
    return "X'" + QString::fromLatin1(s.toUtf8().toHex()) + "'";
}

// How many stored user rows hold this text anywhere, byte for byte.
QString rowsHolding(const QString& text) {
    return rootSql("SELECT COUNT(*) FROM `user` WHERE LOCATE(BINARY " + hex(text) +
                   ", CONCAT_WS('|', user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid, "
                   "user_unit_uuid, user_aktif)) > 0")
        .value(0);
}

QString storedHash(const QString& uuid) {
    return rootSql("SELECT user_hash FROM `user` WHERE user_uuid = " + hex(uuid)).value(0);
}

// Fills the user dialog and presses "Simpan"; the dialog's result afterwards.
int saveUser(QDialog* d, const QString& nama, const QString& nip, const QString& pass, bool aktif) {
    editNamed(d, "edNama")->setText(nama);
    editNamed(d, "edNIP")->setText(nip);
    editNamed(d, "edPass1")->setText(pass);
    editNamed(d, "edPass2")->setText(pass);
    d->findChild<QCheckBox*>("chkAktif")->setChecked(aktif);
    static_cast<MasterEdit*>(d)->btSimpan->click();
    return d->result();
}

// The unit lookup's showing: picks the row whose name is `unit`.
std::function<int(QDialog*)> pickUnit(const QString& unit, QString& problem) {
    return [unit, &problem](QDialog* d) {
        auto* l = qobject_cast<TfPilihUnit*>(d);
        if (!l) {
            problem += "not the unit lookup; ";
            return int(QDialog::Rejected);
        }
        for (int r = 1; r < l->grid->rowCount(); ++r)
            if (l->grid->cell(2, r) == unit) {
                l->grid->setRow(r);
                l->findChild<QPushButton*>("btnPilih")->click();
                return l->result();
            }
        problem += "no unit " + unit + " in the lookup; ";
        return int(QDialog::Rejected);
    };
}

// Runs SQL as root in a database of its own; stdin carries it, so DELIMITER works.
void rootScript(const QString& script) {
    QProcess p;
    p.start("mariadb",
            {"--no-defaults", "--socket=" + QString::fromUtf8(qgetenv("FARVESTA_DB_DIR")) + "/mysqld.sock", "-uroot"});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("root script failed: %s", p.readAllStandardError().constData());
}

QString dbFile(const QString& name) {
    QFile f(QFINDTESTDATA("../../db/" + name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read db/%s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class TestAdminServer : public QObject {
    Q_OBJECT
private slots:
    // Added through the screen, the user logs in with the password as typed, in the adding user's unit; after
    // a change of password only the new one works. No stored column ever holds a typed password.
    void addedUserLogsInAndChangesItsPassword() {
        RealEnv env;
        QVERIFY(env.login(kAdminNip, kAdminPass));
        const QString nip = randomNip();
        const QString nama = "Uji Layar " + nip + " O'Brien \"ä\" \\";
        const QString p1 = QString::fromUtf8("Rahasia' \"\\ ö😀 -- ok");
        const QString p2 = "Baru#" + nip.right(6) + QString::fromUtf8("ü");

        TfsUser list;
        list.edKeyword->setText(nip);
        list.btFilterClick();
        QCOMPARE(list.lbJumlah->text(), QString("Jumlah data : 0"));
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            result = saveUser(d, nama, nip, p1, true);
            return result;
        });
        list.btTambah->click();
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
        QCOMPARE(result, int(QDialog::Accepted));
        // The list was searched again with its keyword and shows the new user.
        QCOMPARE(list.sgData->rowCount(), 2);
        QCOMPARE(list.sgData->cell(3, 1), nip);
        QCOMPARE(list.sgData->cell(4, 1), nama);
        QCOMPARE(list.sgData->cell(5, 1), QString("1"));
        const QString key = list.sgData->cell(0, 1);
        QCOMPARE(key.size(), 36);
        QCOMPARE(rowsHolding(p1), QString("0"));
        QCOMPARE(rootSql("SELECT user_hash = sandi_hash(user_salt, " + hex(p1) +
                         ", 100000), user_putaran FROM `user` WHERE user_uuid = " + hex(key)),
                 QStringList{"1\t100000"});

        env.main->Logout();
        env.seams.messages.clear();
        QVERIFY(!env.login(nip, p1 + "x"));
        QVERIFY(!env.login(nip, p1.left(p1.size() - 2)));
        QCOMPARE(env.seams.messages, (QList<Message>{errorMsg(kLoginFailed), errorMsg(kLoginFailed)}));
        env.seams.messages.clear();
        QVERIFY(env.login(nip, p1));
        QCOMPARE(env.main->user_username, nip);
        QCOMPARE(env.main->user_namalengkap, nama);
        QCOMPARE(env.main->user_unit_nama, kWarehouse);  // the unit of the user who added it

        // A wrong old password: the error, nothing stored.
        const QString hashBefore = storedHash(key);
        {
            TfUbahPassword d;
            d.show();
            d.edPassLama->setText(p1.toUpper());
            d.edPassBaru1->setText(p2);
            d.edPassBaru2->setText(p2);
            d.bt1->click();
            QCOMPARE(env.seams.messages, QList<Message>{errorMsg("Pasword lama tidak sesuai!")});
            QVERIFY(d.isVisible());
            QCOMPARE(storedHash(key), hashBefore);
        }
        // The right one: changed, and still logged in.
        env.seams.messages.clear();
        {
            TfUbahPassword d;
            d.show();
            d.edPassLama->setText(p1);
            d.edPassBaru1->setText(p2);
            d.edPassBaru2->setText(p2);
            d.bt1->click();
            QCOMPARE(env.seams.messages, QList<Message>{information("Password berhasil diupdate!")});
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(env.main->TabLogIn->tabVisible());
            QCOMPARE(env.main->user_username, nip);
        }
        QVERIFY(storedHash(key) != hashBefore);
        QCOMPARE(rowsHolding(p2), QString("0"));
        env.main->Logout();
        env.seams.messages.clear();
        QVERIFY(!env.login(nip, p1));
        QCOMPARE(env.seams.messages, QList<Message>{errorMsg(kLoginFailed)});
        QVERIFY(env.login(nip, p2));
        QCOMPARE(env.main->user_username, nip);

        // The administrator deletes it through the list; it no longer logs in.
        env.main->Logout();
        QVERIFY(env.login(kAdminNip, kAdminPass));
        env.seams.messages.clear();
        list.btFilterClick();
        QCOMPARE(list.sgData->cell(0, 1), key);
        list.sgData->setRow(1);
        env.seams.answers = {true};
        list.btHapus->click();
        QCOMPARE(env.seams.messages,
                 (QList<Message>{confirmation("Hapus data terpilih?"), information("Data berhasil dihapus!")}));
        QCOMPARE(list.edKeyword->text(), QString());
        env.main->Logout();
        QVERIFY(!env.login(nip, p2));
        CHECK_NO_PROBLEMS(env.seams);
    }

    // "Ubah" sends the password again; the user keeps its unit and role.
    void changeThroughTheScreenKeepsUnitAndRole() {
        RealEnv env;
        QVERIFY(env.login(kAdminNip, kAdminPass));
        const QString nip = randomNip();
        TfsUser list;
        list.edKeyword->setText(nip);
        env.seams.dialogs.push_back([&](QDialog* d) { return saveUser(d, "Uji Ubah " + nip, nip, "Pertama#1", true); });
        list.btTambahClick();
        QCOMPARE(list.sgData->rowCount(), 2);
        const QString key = list.sgData->cell(0, 1);
        const QStringList before =
            rootSql("SELECT user_unit_uuid, user_role_uuid FROM `user` WHERE user_uuid = " + hex(key));
        QCOMPARE(list.sgData->cell(1, 1), before.value(0).section('\t', 0, 0));  // the hidden unit key
        QCOMPARE(list.sgData->cell(6, 1), before.value(0).section('\t', 1, 1));  // the hidden role key
        list.sgData->setRow(1);
        env.seams.messages.clear();
        QStringList filled;
        env.seams.dialogs.push_back([&](QDialog* d) {
            filled << editNamed(d, "edNama")->text() << editNamed(d, "edNIP")->text() << editNamed(d, "edPass1")->text();
            filled << (d->findChild<QCheckBox*>("chkAktif")->isChecked() ? "ticked" : "not ticked");
            return saveUser(d, "Uji Ubah Baru " + nip, nip, "Kedua#22", false);
        });
        list.btUbahClick();
        QCOMPARE(filled, (QStringList{"Uji Ubah " + nip, nip, "", "ticked"}));
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan perubahan data!")});
        QCOMPARE(list.sgData->cell(4, 1), "Uji Ubah Baru " + nip);
        QCOMPARE(list.sgData->cell(5, 1), QString("0"));
        QCOMPARE(rootSql("SELECT user_unit_uuid, user_role_uuid FROM `user` WHERE user_uuid = " + hex(key)), before);
        rootSql("DELETE FROM user_cek_pass WHERE cek_user_uuid = " + hex(key) +
                "; DELETE FROM `user` WHERE user_uuid = " + hex(key));
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A taken NIP and the deletion of one's own account are refused with the server's messages; the dialog
    // and the list stay as they were.
    void refusalsArriveAsTheirMessages() {
        RealEnv env;
        QVERIFY(env.login(kAdminNip, kAdminPass));
        TfsUser list;
        list.edKeyword->setText(kAdminNip);
        list.btFilterClick();
        QCOMPARE(list.sgData->rowCount(), 2);
        int result = -1;
        QString nama;
        env.seams.dialogs.push_back([&](QDialog* d) {
            result = saveUser(d, "Penyusup", kAdminNip, "Password1", true);
            nama = editNamed(d, "edNama")->text();
            return int(QDialog::Rejected);
        });
        list.btTambahClick();
        QCOMPARE(env.seams.messages, QList<Message>{warning("NIP sudah terdaftar untuk user lain!")});
        QCOMPARE(result, 0);
        QCOMPARE(nama, QString("Penyusup"));

        env.seams.messages.clear();
        list.sgData->setRow(1);
        QCOMPARE(list.sgData->cell(3, 1), kAdminNip);
        env.seams.answers = {true};
        list.btHapus->click();
        QCOMPARE(env.seams.messages, (QList<Message>{confirmation("Hapus data terpilih?"),
                                                     warning("User yang sedang dipakai login tidak bisa dihapus!")}));
        QCOMPARE(list.edKeyword->text(), kAdminNip);
        QCOMPARE(list.sgData->rowCount(), 2);
        env.main->Logout();
        QVERIFY(env.login(kAdminNip, kAdminPass));  // the account is still there
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The last active user cannot be deactivated: in a database of its own with one active user.
    void lastActiveUserStaysActive() {
        const QString db = QStringLiteral("farmasi_uji_admin_%1").arg(QCoreApplication::applicationPid());
        QString script = "DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db +
                         " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"
                         " GRANT ALL PRIVILEGES ON " +
                         db +
                         ".* TO 'farmasi_owner'@'localhost';"
                         " GRANT EXECUTE ON " +
                         db +
                         ".* TO 'farmasi_app'@'127.0.0.1';"
                         " GRANT EXECUTE ON " +
                         db + ".* TO 'farmasi_app'@'localhost'; USE " + db + ";\n";
        QStringList files{"schema.sql", "schema_documents.sql"};
        const QDir migrations(QFINDTESTDATA("../../db/migrations"));
        for (const QString& m : migrations.entryList({"*.sql"}, QDir::Files, QDir::Name)) files.append("migrations/" + m);
        files << "procedures/app.sql" << "procedures/users.sql";
        for (const QString& f : files)
            script += dbFile(f).replace("__OWNER__", "`farmasi_owner`@`localhost`") + "\n";
        script +=
            "INSERT INTO unit VALUES ('u1', 'Gudang Uji', 'i');"
            "INSERT INTO role (role_uuid, role_nama, role_bawaan, role_admin) VALUES ('r1', 'Admin', '1', '1');"
            "INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid,"
            " user_unit_uuid, user_aktif) VALUES"
            " ('a', '111111111111111111', 'Satu Aktif', 's', SHA2('sPassword1', 256), 'r1', 'u1', '1'),"
            " ('b', '222222222222222222', 'Dua Nonaktif', 's', SHA2('sPassword2', 256), 'r1', 'u1', '0');\n";
        rootScript(script);
        struct Drop {
            QString db;
            // the grants outlive a dropped database
            ~Drop() {
                rootScript("DROP DATABASE IF EXISTS " + db + "; REVOKE ALL PRIVILEGES ON " + db +
                           ".* FROM 'farmasi_app'@'127.0.0.1'; REVOKE ALL PRIVILEGES ON " + db +
                           ".* FROM 'farmasi_app'@'localhost'; REVOKE ALL PRIVILEGES ON " + db +
                           ".* FROM 'farmasi_owner'@'localhost';");
            }
        } drop{db};

        ConnParams p = testServerParams();
        p.database = db;
        RealEnv env(p);
        QVERIFY(env.login("111111111111111111", "Password1"));
        TfsUser list;
        list.edKeyword->clear();
        list.btFilterClick();
        QCOMPARE(list.sgData->rowCount(), 3);
        const int self = list.sgData->cell(0, 1) == "a" ? 1 : 2;
        list.sgData->setRow(self);
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            result = saveUser(d, "Satu Aktif", "111111111111111111", "Password1", false);
            return int(QDialog::Rejected);
        });
        list.btUbahClick();
        QCOMPARE(env.seams.messages, QList<Message>{warning("User aktif terakhir tidak boleh dinonaktifkan!")});
        QCOMPARE(result, 0);
        // Still active: logs in again.
        env.main->Logout();
        QVERIFY(env.login("111111111111111111", "Password1"));
        CHECK_NO_PROBLEMS(env.seams);
    }

    // An official added with a unit picked in the real unit lookup, moved to another unit, changed without a
    // pick (the unit stays), refused as a duplicate, and deleted; texts come back byte for byte.
    void officialRoundTrip() {
        RealEnv env;
        QVERIFY(env.login(kAdminNip, kAdminPass));
        const QString tag = "Pjb" + randomNip().right(8);
        const QString nama = "dr. " + tag + " O'Neil \"ä\" \\ 😀";
        const QString jabatan = "Kepala \"Seksi\" \\ Farmasi 'ö'";
        TfsSpecimen list;
        list.edKeyword->setText(tag);
        QString problem;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfsSpecimen_Edit*>(d);
            editNamed(d, "edNama")->setText(nama);
            editNamed(d, "edJabatan")->setText(jabatan);
            env.seams.dialogs.push_back(pickUnit("Puskesmas Sukajadi", problem));
            d->findChild<QPushButton*>("btPilihUnit")->click();
            e->btSimpan->click();
            return d->result();
        });
        list.btTambahClick();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
        QCOMPARE(list.sgData->rowCount(), 2);
        const QStringList added{list.sgData->cell(3, 1), list.sgData->cell(4, 1), list.sgData->cell(5, 1),
                                list.sgData->cell(6, 1)};
        QCOMPARE(added, (QStringList{"Puskesmas Sukajadi", "", nama, jabatan}));
        const QString sukajadi = list.sgData->cell(1, 1);

        // Another unit picked in "ubah": both name and key replaced.
        list.sgData->setRow(1);
        env.seams.messages.clear();
        env.seams.dialogs.push_back([&](QDialog* d) {
            env.seams.dialogs.push_back(pickUnit(kWarehouse, problem));
            d->findChild<QPushButton*>("btPilihUnit")->click();
            editNamed(d, "edNIP")->setText("197001011995031009");
            static_cast<MasterEdit*>(d)->btSimpan->click();
            return d->result();
        });
        list.btUbahClick();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan perubahan data!")});
        QCOMPARE(list.sgData->cell(3, 1), kWarehouse);
        QCOMPARE(list.sgData->cell(4, 1), QString("197001011995031009"));
        const QString warehouse = list.sgData->cell(1, 1);
        QVERIFY(warehouse != sukajadi);

        // Changed without a pick: the unit stays.
        list.sgData->setRow(1);
        env.seams.dialogs.push_back([&](QDialog* d) {
            editNamed(d, "edJabatan")->setText("");
            static_cast<MasterEdit*>(d)->btSimpan->click();
            return d->result();
        });
        list.btUbahClick();
        QCOMPARE(list.sgData->cell(1, 1), warehouse);
        QCOMPARE(list.sgData->cell(3, 1), kWarehouse);
        QCOMPARE(list.sgData->cell(6, 1), QString());

        // The same name in the same unit is refused; the dialog keeps its input.
        env.seams.messages.clear();
        QString kept;
        env.seams.dialogs.push_back([&](QDialog* d) {
            editNamed(d, "edNama")->setText(nama);
            env.seams.dialogs.push_back(pickUnit(kWarehouse, problem));
            d->findChild<QPushButton*>("btPilihUnit")->click();
            static_cast<MasterEdit*>(d)->btSimpan->click();
            kept = static_cast<TfsSpecimen_Edit*>(d)->lbNamaUnit->text();
            return int(QDialog::Rejected);
        });
        list.btTambahClick();
        QCOMPARE(env.seams.messages,
                 QList<Message>{warning("Pejabat dengan nama ini sudah terdaftar di unit tersebut!")});
        QCOMPARE(kept, kWarehouse);

        env.seams.messages.clear();
        list.sgData->setRow(1);
        env.seams.answers = {true};
        list.btHapus->click();
        QCOMPARE(env.seams.messages,
                 (QList<Message>{confirmation("Hapus data terpilih?"), information("Data berhasil dihapus!")}));
        list.edKeyword->setText(tag);
        list.btFilterClick();
        QCOMPARE(list.lbJumlah->text(), QString("Jumlah data : 0"));
        CHECK_NO_PROBLEMS(env.seams);
    }
};

QTEST_MAIN(TestAdminServer)
#include "tst_admin_server.moc"
