// Logging in through the main window against the real reference server with its demo users.
#include <QLineEdit>
#include <QtTest>

#include "server/errors.h"
#include "server/mariadb_driver.h"
#include "testkit.h"
#include "widgets/ribbon.h"

namespace {
struct RealEnv {
    RealEnv() : data(std::make_unique<MariaDbDriver>(), testServerParams()) { main = std::make_unique<TfMain>(); }
    ~RealEnv() { main.reset(); }
    Seams seams;
    Tdm data;
    std::unique_ptr<TfMain> main;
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
        QCOMPARE(env.main->user_uuid.size(), 36);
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
        const QStringList before = rootSql("SELECT user_uuid, user_nip, user_hash, user_aktif FROM `user` ORDER BY 1");
        env.login(nip, pass);
        QCOMPARE(env.seams.messages, QList<Message>{errorMsg(kFailed)});
        QVERIFY(!env.main->TabLogIn->tabVisible());
        QCOMPARE(env.main->edPassword->text(), pass);
        QCOMPARE(rootSql("SELECT user_uuid, user_nip, user_hash, user_aktif FROM `user` ORDER BY 1"), before);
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
