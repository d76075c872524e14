// The first administrator of a new office, installed by `scripts/db deploy` into a database of its own on the
// test server (with its own application account): the login opens "Ubah Password" by itself; closing it logs
// out and the server refuses that session's changes; once the password is changed, the user works, and the
// next login asks for nothing.
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "admin/ubahpassword.h"
#include "server/query.h"
#include "services/operation.h"
#include "services/session.h"
#include "testkit.h"
#include "widgets/ribbon.h"

namespace {
const QString kDb = "farvesta_pertama";
const QString kApp = "farvesta_pertama_app";
const QString kAppPass = "Kantor'Baru\"#7";
const QString kNip = "198001012005011001";
const QString kFirst = "Pertama#2025";
const QString kOwn = "Pilihan\\Sendiri'9";
const QString kMustChangeRefusal = "Password ini dibuat saat pemasangan dan harus diganti dulu lewat \"Ubah Password\"!";
const QString kTambahJenis = callText("master_jenis_tambah", {"var_nama", "var_admin"});

// Adds a Jenis as the logged-in user, through the program's one road of operations.
bool addJenis(const QString& name) {
    return op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, kTambahJenis, {{"var_nama", name}, {"var_admin", session().user_uuid}});
        q.execSql();
    });
}
}  // namespace

class TestFirstLoginServer : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    ConnParams params_;

    QString writeFile(const QString& name, const QString& line) {
        QFile f(dir_.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write(line.toUtf8() + '\n');
        return f.fileName();
    }

    void dropAll() {
        rootSql("DROP DATABASE IF EXISTS `" + kDb + "`; DROP USER IF EXISTS '" + kApp + "'@'127.0.0.1'; " +
                "DROP USER IF EXISTS '" + kApp + "'@'localhost'");
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        dropAll();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(FARVESTA_SOURCE_DIR "/scripts/db",
                {"deploy", "--database", kDb, "--app-user", kApp, "--app-password-file",
                 writeFile("app.pw", kAppPass), "--first-admin-nip", kNip, "--first-admin-name", "Administrator Baru",
                 "--first-admin-password-file", writeFile("first.pw", kFirst)});
        QVERIFY(p.waitForFinished(240000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        params_ = testServerParams();
        params_.database = kDb;
        params_.user = kApp;
        params_.password = kAppPass;
    }

    void cleanupTestCase() { dropAll(); }

    void firstAdministratorChangesThePasswordThenWorks() {
        RealEnv env(params_);
        env.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(env.main.get()));

        // Closed without a change: logged out, and the session the login made may change nothing.
        env.seams.dialogs.push_back([](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d)) return int(QDialog::Rejected);
            d->activateWindow();
            if (QTest::qWaitForWindowActive(d)) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return d->result();
        });
        QVERIFY(!env.login(kNip, kFirst));
        QCOMPARE(env.seams.messages,
                 (QList<Message>{information(TfMain::kMustChange), information(TfMain::kNotChanged)}));
        QVERIFY(!env.main->pnlLogin->isHidden());
        env.seams.messages.clear();
        QVERIFY(!addJenis("Tablet"));
        QCOMPARE(env.seams.messages, QList<Message>{warning(kMustChangeRefusal)});
        QCOMPARE(rootSql("SELECT COUNT(*) FROM `" + kDb + "`.jenis"), QStringList{"0"});

        // Changed: the user stays logged in and works.
        env.seams.messages.clear();
        bool typed = false;
        env.seams.dialogs.push_back([&](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d)) return int(QDialog::Rejected);
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) return int(QDialog::Rejected);
            for (const QString& text : {kFirst, kOwn, kOwn}) {
                typeText(QApplication::focusWidget(), text);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            typed = QApplication::focusWidget() == static_cast<TfUbahPassword*>(d)->bt1;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter on the focused "Simpan"
            return d->result();
        });
        QVERIFY(env.login(kNip, kFirst));
        QVERIFY(typed);
        QCOMPARE(env.seams.messages,
                 (QList<Message>{information(TfMain::kMustChange), information("Password berhasil diupdate!")}));
        env.seams.messages.clear();
        QVERIFY(addJenis("Tablet"));
        QCOMPARE(env.seams.messages, QList<Message>{});
        QCOMPARE(rootSql("SELECT jenis_nama FROM `" + kDb + "`.jenis"), QStringList{"Tablet"});

        // The next login, with the own password, asks for nothing; the installer's is gone.
        env.main->Logout();
        QVERIFY(!env.login(kNip, kFirst));
        QCOMPARE(env.seams.messages,
                 QList<Message>{errorMsg("Login gagal!\r\rperiksa apakah user dan password sudah sesuai")});
        env.seams.messages.clear();
        QVERIFY(env.login(kNip, kOwn));
        QCOMPARE(env.seams.messages, QList<Message>{});
        QCOMPARE(env.seams.shown, (QStringList{"TfUbahPassword", "TfUbahPassword"}));
        CHECK_NO_PROBLEMS(env.seams);
    }
};

QTEST_MAIN(TestFirstLoginServer)
#include "tst_first_login_server.moc"
