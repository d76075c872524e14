// Logging in through the main window against the real reference server with its demo users.
#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include "server/errors.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/ribbon.h"

namespace {
struct RealEnv : ServerEnv {
    void login(const QString& nip, const QString& pass) {
        main->edUsername->setText(nip);
        main->edPassword->setText(pass);
        main->btnLoginClick();
    }
};
const QString kFailed = "Login gagal!\r\rperiksa apakah user dan password sudah sesuai";
}  // namespace

class TestLoginServer : public QObject {
    Q_OBJECT
private slots:
    // Other tests log in as the demo users at the same time: a wrong password here never adds up to a lock.
    void cleanup() {
        rootSql(
            "DELETE g FROM login_gagal g JOIN `user` u ON u.user_uuid = g.gagal_user "
            "WHERE u.user_nip = '198503122010012003'");
    }

    void demoUsersLogIn_data() {
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("unit");
        QTest::newRow("warehouse admin") << "198503122010012003" << "Farmasi#2024" << "Instalasi Farmasi Dinas Kesehatan";
        QTest::newRow("warehouse head") << "197908232005011004" << "Gudang!Obat79" << "Instalasi Farmasi Dinas Kesehatan";
        QTest::newRow("Sukajadi") << "199104172019032011" << "Sukajadi2019" << "Puskesmas Sukajadi";
        QTest::newRow("Sidorejo") << "198811052014021002" << "Sidorejo@88" << "Puskesmas Sidorejo";
        QTest::newRow("Ngaliyan") << "199302282020122005" << "Ngaliyan2020" << "Puskesmas Ngaliyan";
    }
    void demoUsersLogIn() {
        QFETCH(QString, nip);
        QFETCH(QString, pass);
        QFETCH(QString, unit);
        RealEnv env;
        env.login(nip, pass);
        QCOMPARE(env.seams.messages, QList<Message>{});
        QVERIFY(env.main->TabLogIn->tabVisible());
        QCOMPARE(env.main->user_username, nip);
        QCOMPARE(env.main->user_unit_nama, unit);
        // a session key, not the user's own key
        QCOMPARE(env.main->user_uuid.size(), 64);
        QCOMPARE(rootSql("SELECT COUNT(*) FROM `user` WHERE user_uuid = '" + env.main->user_uuid + "'"),
                 QStringList{"0"});
        QCOMPARE(env.main->sb1->panelText(3), "Unit : " + unit);
        QVERIFY(!env.data.fdx.active());
    }

    void refusedLogins_data() {
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("pass");
        QTest::newRow("wrong password") << "198503122010012003" << "Farmasi#2025";
        QTest::newRow("password in other case") << "198503122010012003" << "farmasi#2024";
        QTest::newRow("inactive user") << "198001012006041001" << "Nonaktif123";
        QTest::newRow("quote trick") << "198503122010012003" << "' OR '1'='1";
        QTest::newRow("comment trick") << "198503122010012003" << "x') OR 1=1 -- ";
        QTest::newRow("backslashes") << "198503122010012003" << "\\'\\\\\\\"; DROP TABLE `user`; --";
        QTest::newRow("non-ASCII") << "198503122010012003" << QString::fromUtf8("Farmasi#2024\xF0\x9F\x98\x80ü");
    }
    void refusedLogins() {
        QFETCH(QString, nip);
        QFETCH(QString, pass);
        RealEnv env;
        // the row of the NIP tried (other tests add and change users meanwhile)
        const QString row =
            "SELECT user_uuid, user_nip, user_salt, user_hash, user_putaran, user_aktif FROM `user` "
            "WHERE user_nip = '" +
            nip + "'";
        const QStringList before = rootSql(row);
        QCOMPARE(before.size(), 1);
        env.login(nip, pass);
        QCOMPARE(env.seams.messages, QList<Message>{errorMsg(kFailed)});
        QVERIFY(!env.main->TabLogIn->tabVisible());
        QCOMPARE(env.main->edPassword->text(), pass);
        QCOMPARE(rootSql(row), before);
    }

    // The NIP edit takes digits only, but the call itself must not let a NIP change the statement either.
    void hostileNipThroughTheQuery() {
        RealEnv env;
        for (const QString& nip : {QString("' OR 1=1 -- "), QString("198503122010012003' -- "),
                                  QString("\\' OR user_aktif='1")}) {
            env.data.fdx.setActive(true);
            Query& q = env.data.fdsq1;
            q.setText(TfMain::kLoginCek);
            q.paramByName("var_user") = nip;
            q.paramByName("var_pass") = "' OR '1'='1";
            q.open();
            QCOMPARE(q.recordCount(), 0);
            env.data.fdx.setActive(false);
        }
    }

    void applicationAccountMayOnlyExecute() {
        RealEnv env;
        env.data.fdx.setActive(true);
        for (const QString& table : rootSql("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                            "'farmasi_karvelo'")) {
            env.data.fdsq1.setText("SELECT * FROM `" + table + "`");
            QVERIFY_THROWS_EXCEPTION(ServerError, env.data.fdsq1.open());
        }
        env.data.fdx.setActive(false);
    }

    // Guessing: five wrong passwords lock the NIP; the sixth attempt, even with the right password, shows
    // "Login gagal!" with the server's reason and leaves the window logged out.
    void fiveWrongPasswordsLockTheNip() {
        const QString nip = "16" + QString::number(QDateTime::currentMSecsSinceEpoch()).right(13) + "123";
        rootSql(
            "INSERT INTO `user` (user_nip, user_nama, user_salt, user_hash, user_role_uuid, user_unit_uuid) "
            "SELECT '" +
            nip +
            "', 'Uji Kunci', 'garam', SHA2('garamKunci#2024', 256), user_role_uuid, "
            "user_unit_uuid FROM `user` WHERE user_nip = '199104172019032011'");
        RealEnv env;
        for (int i = 0; i < 5; ++i) env.login(nip, "Salah#202" + QString::number(i));
        QCOMPARE(env.seams.messages, QList<Message>(5, errorMsg(kFailed)));
        env.seams.messages.clear();
        env.login(nip, "Kunci#2024");
        QCOMPARE(env.seams.messages.size(), 1);
        QCOMPARE(env.seams.messages[0].kind, msg::Kind::Error);
        QVERIFY2(QRegularExpression("^Login gagal!\r\rNIP ini dikunci sementara karena 5 kali salah password dalam 15 "
                                    "menit; coba lagi dalam 1[45] menit\\.$")
                     .match(env.seams.messages[0].text)
                     .hasMatch(),
                 qPrintable(env.seams.messages[0].text));
        QVERIFY(!env.main->TabLogIn->tabVisible());
        QCOMPARE(env.main->edUsername->text(), nip);
        QVERIFY(!env.data.fdx.active());
        rootSql("DELETE FROM `user` WHERE user_nip = '" + nip + "'");
    }

    void serverUnreachable() {
        ConnParams p = testServerParams();
        p.port = 1;  // nothing listens there
        Seams seams;
        Tdm data(std::make_unique<MariaDbDriver>(), p);
        TfMain main;
        main.edUsername->setText("198503122010012003");
        main.edPassword->setText("Farmasi#2024");
        main.btnLoginClick();
        QCOMPARE(seams.messages, QList<Message>{warning("Gagal terhubung ke Sistem !")});
        QVERIFY(!data.fdx.active());
        QCOMPARE(main.edUsername->text(), QString("198503122010012003"));
    }
};

QTEST_MAIN(TestLoginServer)
#include "tst_login_server.moc"
