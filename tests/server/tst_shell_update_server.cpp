// The update check against the real reference server, whose recommendation lives in its app_version table.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/updatecheck.h"
#include "localhttp.h"
#include "server/mariadb_driver.h"
#include "testkit.h"

namespace {
using RealEnv = ServerEnv;

// Quotes a value as an SQL string literal. Backslashes are doubled first so the escapes added for
// quote, CR and LF are not escaped again, e.g. it's becomes 'it\'s'.
QString sqlText(const QString& s) {
    QString e = s;
    e.replace("\\", "\\\\").replace("'", "\\'").replace("\r", "\\r").replace("\n", "\\n");
    return "'" + e + "'";
}

// The fixed lead of the update notice; the tests expect the server's note, trimmed, appended right
// after it.
const QString kMessage =
    "Terdapat update aplikasi yang perlu dipasang, aplikasi akan melakukan update!,\r\rKeterangan : ";
}  // namespace

class TestShellUpdateServer : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    QStringList demoRow_;
    // Counts calls to the program_end handler set in initTestCase; init zeroes it so each test
    // sees only its own end requests.
    int endRequests_ = 0;

    // Overwrites row id 1 of app_version, the row the client reads. Every text goes through
    // sqlText, so an omitted sha256 is stored as an empty string.
    void recommend(int major, int minor, const QString& note, const QString& link, const QString& sha256 = {}) {
        rootSql(QString("UPDATE app_version SET major = %1, minor = %2, keterangan = %3, update_link = %4, "
                        "update_sha256 = %5 WHERE id = 1")
                    .arg(major)
                    .arg(minor)
                    .arg(sqlText(note), sqlText(link), sqlText(sha256)));
    }

private slots:
    void initTestCase() {
        QVERIFY(tmp_.isValid());
        // Points TMPDIR at the scratch folder, so files put in the temporary directory during the
        // run stay inside it.
        qputenv("TMPDIR", tmp_.path().toLocal8Bit());
        // Saves the row before any test changes it, as tab-separated columns, so cleanupTestCase
        // can put it back; exactly one row must exist.
        demoRow_ = rootSql("SELECT major, minor, keterangan, update_link, update_sha256 FROM app_version WHERE id = 1");
        QCOMPARE(demoRow_.size(), 1);
        program_end::setHandler([this] { ++endRequests_; });
    }
    void cleanupTestCase() {
        const QStringList d = demoRow_.first().split('\t');
        // value(4) yields an empty string if the split row has no fifth column.
        recommend(d[0].toInt(), d[1].toInt(), d[2], d[3], d.value(4));
        program_end::setHandler(nullptr);
    }
    void init() { endRequests_ = 0; }

    // With the demo row untouched, the check shows nothing, keeps need_update at "0", closes the
    // connection and asks for no end.
    void demoRecommendsThisVersion() {
        RealEnv env;
        env.main->checkForUpdate();
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(env.main->need_update, QString("0"));
        QVERIFY(!env.data.fdx.active());
        QCOMPARE(endRequests_, 0);
    }

    // Per these rows, a recommendation of 2.1 or lower leaves the program alone, and 2.2 or 3.0
    // makes it update.
    void decision_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("update");
        QTest::newRow("2.1") << 2 << 1 << false;
        QTest::newRow("2.0") << 2 << 0 << false;
        QTest::newRow("1.5") << 1 << 5 << false;
        QTest::newRow("2.2") << 2 << 2 << true;
        QTest::newRow("3.0") << 3 << 0 << true;
    }
    void decision() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, update);
        LocalHttp http;
        // 17 bytes with a NUL, CR and LF, repeated 5000 times into 85000 bytes, so the file and
        // digest checks catch any byte lost or changed.
        http.body = QByteArray("MZ\0\r\n installer ", 17).repeated(5000);
        const QString link = http.url("/rilis/farvesta-setup.exe");
        // Blanks and a line end around the note and the link are the server's; the client trims them.
        const QString sha256 =
            QString::fromLatin1(QCryptographicHash::hash(http.body, QCryptographicHash::Sha256).toHex());
        recommend(major, minor, "  Perbaikan laporan stok\r\n", " " + link + "\n", sha256);
        RealEnv env;
        env.main->checkForUpdate();
        // The data connection is closed again after the check, whatever the decision.
        QVERIFY(!env.data.fdx.active());
        const QString installer = update::installerPath(QUrl(link));
        // No update: no notice, no download request and no end request.
        if (!update) {
            QVERIFY(env.seams.messages.isEmpty());
            QCOMPARE(env.main->need_update, QString("0"));
            QVERIFY(http.requests.isEmpty());
            QCOMPARE(endRequests_, 0);
            return;
        }
        // Update: one notice, one GET, a file equal to the body, that installer opened, and
        // exactly one end request.
        QCOMPARE(env.main->need_update, QString("1"));
        QCOMPARE(env.seams.messages, QList<Message>{information(kMessage + "Perbaikan laporan stok")});
        QCOMPARE(http.requests, QStringList{"GET /rilis/farvesta-setup.exe"});
        QFile f(installer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), http.body);
        QCOMPARE(env.seams.opened, QStringList{installer});
        QCOMPARE(endRequests_, 1);
    }

    // The server's SHA-256 is what the client holds the download against: another file is not run.
    void wrongDigestKeepsTheProgram() {
        LocalHttp http;
        http.body = "MZ tampered installer";
        // A digest of 64 'a' characters cannot match the body, so the download happens once, but
        // the installer is not opened and the program is not ended.
        recommend(3, 0, "Wajib", http.url("/setup.exe"), QString(64, u'a'));
        RealEnv env;
        env.main->checkForUpdate();
        QCOMPARE(http.requests.size(), 1);
        QCOMPARE(env.seams.messages,
                 (QList<Message>{information(kMessage + "Wajib"),
                                 warning("Update dibatalkan: installer yang diunduh tidak sesuai dengan SHA-256 dari "
                                         "server.")}));
        QVERIFY(env.seams.opened.isEmpty());
        QCOMPARE(endRequests_, 0);
    }

    void unreachableServerShowsTheLibrarysText() {
        // Only the port changes, to one nothing listens on; the warning carries the driver
        // library's own connection error text.
        ConnParams p = testServerParams();
        p.port = LocalHttp::closedPort();
        Seams seams;
        Tdm data(std::make_unique<MariaDbDriver>(), p);
        TfMain main;
        main.checkForUpdate();
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].kind, msg::Kind::Warning);
        QVERIFY2(seams.messages[0].text.startsWith("Can't connect to server on '127.0.0.1'"),
                 qPrintable(seams.messages[0].text));
        QCOMPARE(main.need_update, QString("0"));
        QCOMPARE(endRequests_, 0);
    }
};

QTEST_MAIN(TestShellUpdateServer)
#include "tst_shell_update_server.moc"
