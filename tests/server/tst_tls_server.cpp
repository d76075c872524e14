// Encrypted connections to a server with TLS made for this test: a CA, a server certificate it signs (for
// 127.0.0.1 and localhost) and an unrelated CA, made with openssl in a scratch folder; a private server started
// by scripts/db with its TLS options on the port after the test server's, loaded with the demo, its
// application account made to REQUIRE SSL; stopped by its pid (scripts/db stop) at the end.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "server/errors.h"
#include "server/mariadb_driver.h"
#include "server/settings.h"
#include "testkit.h"

Q_DECLARE_METATYPE(Failure)

namespace {
const QString kTechnical = "\r\rKeterangan teknis: ";
const QString kUntrusted =
    "Sertifikat server basis data tidak dapat dipercaya: tidak ditandatangani oleh CA pada pengaturan (tls_ca) atau "
    "tidak dibuat untuk alamat server ini, sehingga koneksi tidak dibuka. Hubungi pengelola server.";
const QString kNoTls =
    "Pengaturan meminta koneksi terenkripsi (tls = yes), tetapi server basis data tidak menyediakan TLS, sehingga "
    "koneksi tidak dibuka. Hubungi pengelola server.";
const QString kAccountRefused = "Server basis data menolak akun program. Hubungi pengelola server.";
const QString kAdminNip = "198503122010012003";
const QString kAdminPass = "Farmasi#2024";
}  // namespace

class TestTlsServer : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    int port_ = 0;
    bool started_ = false;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs a program to its end; fails the test with its output when it fails.
    static bool run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
        QProcess p;
        if (!env.isEmpty()) p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok) qWarning("%s %s: %s", qPrintable(program), qPrintable(args.join(' ')), p.readAll().constData());
        return ok;
    }

    QProcessEnvironment serverEnv() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FARVESTA_DB_DIR", path("db"));
        env.insert("FARVESTA_DB_PORT", QString::number(port_));
        env.insert("FARVESTA_DB_OPTIONS", QStringList{"--ssl-ca=" + path("ca.pem"), "--ssl-cert=" + path("server.pem"),
                                                      "--ssl-key=" + path("server-key.pem")}
                                              .join(' '));
        return env;
    }

    bool root(const QString& sql) const {
        return run("mariadb", {"--no-defaults", "--socket=" + path("db/mysqld.sock"), "-uroot", "-e", sql});
    }

    // The parameters the program reads from an office's settings file naming this server and a CA file.
    ConnParams fromSettings(int port, const QString& ca) const {
        const QString file = path(QStringLiteral("farvesta-%1.conf").arg(port));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(file));
        f.write(QStringLiteral("[server]\nserver=127.0.0.1:%1\ntls=yes\ntls_ca=%2\n").arg(port).arg(ca).toUtf8());
        f.close();
        settings::Sources s;
        s.systemFile = file;
        const settings::Result r = settings::load(s, Tdm::builtInParams());
        if (!r.ok()) qFatal("settings: %s", qPrintable(r.error));
        return r.params;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        port_ = testServerParams().port + 1;
        const QString days = "2";
        QVERIFY(run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca-key.pem"), "-out",
                                path("ca.pem"), "-days", days, "-subj", "/CN=Farvesta Test CA"}));
        QVERIFY(run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("other-key.pem"),
                                "-out", path("other.pem"), "-days", days, "-subj", "/CN=Another CA"}));
        QVERIFY(run("openssl", {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", path("server-key.pem"), "-out",
                                path("server.csr"), "-subj", "/CN=127.0.0.1"}));
        QFile ext(path("ext.cnf"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        QVERIFY(run("openssl", {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey",
                                path("ca-key.pem"), "-CAcreateserial", "-out", path("server.pem"), "-days", days,
                                "-extfile", path("ext.cnf")}));
        started_ = true;
        QVERIFY(run(FARVESTA_SOURCE_DIR "/scripts/db", {"load"}, serverEnv()));
        QVERIFY(root("ALTER USER 'farmasi_app'@'127.0.0.1' REQUIRE SSL; ALTER USER 'farmasi_app'@'localhost' REQUIRE SSL"));
    }

    void cleanupTestCase() {
        if (started_) QVERIFY(run(FARVESTA_SOURCE_DIR "/scripts/db", {"stop"}, serverEnv()));
    }

    // The office's settings with the CA: the program's own connection is encrypted, and the account that the
    // server lets in only over TLS logs in and works.
    void settingsWithTheCaConnectEncrypted() {
        const ConnParams p = fromSettings(port_, path("ca.pem"));
        QVERIFY(p.tls);
        RealEnv env(p);
        QVERIFY(env.login(kAdminNip, kAdminPass));
        QCOMPARE(env.seams.messages, QList<Message>{});
        QCOMPARE(env.main->sb1->panelText(0), QStringLiteral("Connected on server : 127.0.0.1:%1").arg(port_));

        env.data.fdx.setActive(true);
        const ResultSet rs = env.data.fdx.driver().run(
            "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'Ssl_cipher'", {},
            true);
        env.data.fdx.setActive(false);
        QCOMPARE(rs.rowCount(), 1);
        QVERIFY2(!rs.cell(0, 0).isEmpty(), "the session is not encrypted");
    }

    // What the user reads when an encrypted connection cannot be made: the data path's message, which the
    // program's first call (the update check) shows as it is, and the login's fixed text.
    void refusedConnections_data() {
        QTest::addColumn<bool>("tlsServer");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("a CA that did not sign the server's certificate")
            << true << true << "other.pem" << Failure::TlsRefused << kUntrusted;
        QTest::newRow("TLS asked for, the server has none") << false << true << "ca.pem" << Failure::TlsMissing << kNoTls;
        QTest::newRow("no TLS to an account that requires it")
            << true << false << QString() << Failure::AccountRefused << kAccountRefused;
    }
    void refusedConnections() {
        QFETCH(bool, tlsServer);
        QFETCH(bool, tls);
        QFETCH(QString, ca);
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        ConnParams p = fromSettings(tlsServer ? port_ : testServerParams().port, path("ca.pem"));
        p.tls = tls;
        p.tlsCa = ca.isEmpty() ? QString() : path(ca);

        MariaDbDriver driver;
        try {
            driver.connect(p);
            QFAIL("connected");
        } catch (const ConnectError& e) {
            QCOMPARE(e.failure(), failure);
            QCOMPARE(e.message(), message + kTechnical + e.detail());
            QVERIFY(!e.detail().isEmpty());
        }
        QVERIFY(!driver.connected());

        RealEnv env(p);
        env.main->checkForUpdate();
        QCOMPARE(env.seams.messages.size(), 1);
        QCOMPARE(env.seams.messages[0].kind, msg::Kind::Warning);
        QVERIFY2(env.seams.messages[0].text.startsWith(message + kTechnical), qPrintable(env.seams.messages[0].text));
        env.seams.messages.clear();
        QVERIFY(!env.login(kAdminNip, kAdminPass));
        QCOMPARE(env.seams.messages, QList<Message>{warning("Gagal terhubung ke Sistem !")});
    }
};

QTEST_MAIN(TestTlsServer)
#include "tst_tls_server.moc"
