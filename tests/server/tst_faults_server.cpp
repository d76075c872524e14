// The faults of the road to the server, against the private test server behind a small relay the test runs
// (which can stop, come back, or go silent after the statement), a listener that accepts and never answers,
// and a row lock held by another session: each shows its message, leaves the connection closed and waits no
// longer than its timeout; a save refused by a stopped server keeps the dialog open with its input and goes
// through once the server is back.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "masters/masters.h"
#include "server/mariadb_driver.h"
#include "services/operation.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

namespace {

// Relays connections from its own port to the test server, in a thread of its own so that it answers while
// the program waits on the server. It can be down (nothing listens: the port refuses), and it can go silent:
// what the client sends still reaches the server, but nothing comes back.
class Relay : public QObject {
    Q_OBJECT
public:
    explicit Relay(quint16 target) : target_(target) {
        moveToThread(&thread_);
        thread_.start();
        up();
    }
    ~Relay() override {
        down();
        QMetaObject::invokeMethod(this, [this] { moveToThread(QCoreApplication::instance()->thread()); },
                                  Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    quint16 port() const { return port_; }
    std::atomic<bool> silent{false};

    void up() {
        QMetaObject::invokeMethod(this, [this] {
            server_ = new QTcpServer(this);
            if (!server_->listen(QHostAddress::LocalHost, port_)) qFatal("relay cannot listen");
            port_ = server_->serverPort();
            connect(server_, &QTcpServer::newConnection, this, &Relay::accept);
        }, Qt::BlockingQueuedConnection);
    }
    // Stops listening and drops every relayed connection, as a stopped server does.
    void down() {
        QMetaObject::invokeMethod(this, [this] {
            delete server_;
            server_ = nullptr;
            for (QTcpSocket* s : findChildren<QTcpSocket*>()) {
                s->abort();
                s->deleteLater();
            }
        }, Qt::BlockingQueuedConnection);
    }

private:
    void accept() {
        while (QTcpSocket* client = server_->nextPendingConnection()) {
            client->setParent(this);
            auto* server = new QTcpSocket(this);
            server->connectToHost(QHostAddress::LocalHost, target_);
            connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
            connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
                const QByteArray b = server->readAll();
                if (!silent) client->write(b);
            });
            connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
            connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        }
    }
    QThread thread_;
    quint16 target_;
    quint16 port_ = 0;
    QTcpServer* server_ = nullptr;
};

// Short waits, so that every fault ends quickly.
ConnParams shortWaits(quint16 port) {
    ConnParams p = testServerParams();
    p.port = port;
    p.connectTimeoutSeconds = 1;
    p.readTimeoutSeconds = 2;
    p.writeTimeoutSeconds = 2;
    p.lockWaitSeconds = 1;
    return p;
}

QString hx(const QString& s) {
    return "CONVERT(X'" + QString::fromLatin1(s.toUtf8().toHex()) + "' USING utf8mb4) COLLATE utf8mb4_unicode_ci";
}

// Holds the row lock of a unit in another session for `seconds`, from when it returns.
class HeldLock {
public:
    HeldLock(const QString& unit, int seconds) {
        p_.start("mariadb", {"--no-defaults", "--socket=" + qEnvironmentVariable("FARVESTA_DB_DIR") + "/mysqld.sock",
                             "-uroot", "-N", "-B", "--unbuffered", "farmasi_karvelo", "-e",
                             "START TRANSACTION; SELECT unit_uuid FROM unit WHERE unit_uuid = " + hx(unit) +
                                 " FOR UPDATE; SELECT 'held'; DO SLEEP(" + QString::number(seconds) +
                                 "); ROLLBACK;"});
        while (!p_.readAllStandardOutput().contains("held") && p_.state() != QProcess::NotRunning)
            p_.waitForReadyRead(100);
    }
    ~HeldLock() { p_.waitForFinished(60000); }

private:
    QProcess p_;
};

const QString kTechnical = "\r\rKeterangan teknis: ";
const QString kCheck = "Perubahan mungkin sudah sampai di server: muat ulang data dan periksa dahulu sebelum "
                       "mengulanginya.";

struct Fixture {
    QString tag, unit, session;
};
Fixture fx;

}  // namespace

class TestFaultsServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        fx.tag = QStringLiteral("Fz%1q").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
        const QStringList out = rootSql(
            "SET NAMES utf8mb4; SET @t = " + hx(fx.tag) +
            "; SET @u = UUID(); INSERT INTO unit VALUES (@u, CONCAT('Unit ', @t), 'i');"
            "SET @r = UUID(); INSERT INTO role (role_uuid, role_nama) VALUES (@r, CONCAT('Role ', @t));"
            "SET @a = UUID(); INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid,"
            " user_unit_uuid, user_aktif) VALUES (@a, LEFT(CONCAT('9', FLOOR(RAND() * 1e17)), 18),"
            " CONCAT('Admin ', @t), LOWER(HEX(RANDOM_BYTES(16))), SHA2('x', 256), @r, @u, '1');"
            "SELECT @u, @a;");
        QCOMPARE(out.size(), 1);
        const QStringList keys = out[0].split(u'\t');
        fx.unit = keys[0];
        fx.session = sessionFor(keys[1]);
    }

    // One operation as a screen runs it, under each fault: the message shown, and the connection closed.
    void faultMatrix_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("connectFail");  // the place's connect-failure text; empty: the error's own
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("message");  // exact, or the part before the technical text when it ends in "…"
        QTest::addColumn<bool>("renamed");     // the change reached the server although no answer came back

        const QString unreachable = "Server basis data tidak dapat dihubungi. Pastikan server menyala dan jaringan "
                                    "tersambung, lalu coba lagi." + kTechnical +
                                    "Can't connect to server on '127.0.0.1' (…";
        QTest::newRow("server absent, fixed text") << "down" << op::kConnectServer << "master_unit_ubah"
                                                   << op::kConnectServer << false;
        QTest::newRow("server absent, own text") << "down" << QString() << "unit_tampildata" << unreachable << false;
        QTest::newRow("accepts and never answers")
            << "mute listener" << QString() << "unit_tampildata"
            << "Server basis data tidak menjawab dalam 1 detik. Pastikan server menyala dan jaringan tersambung, lalu "
               "coba lagi." + kTechnical + "…"
            << false;
        QTest::newRow("silent after a change") << "silent" << op::kConnectServer << "master_unit_ubah"
                                               << "Server tidak menjawab dalam 2 detik. " + kCheck + kTechnical + "…"
                                               << true;
        QTest::newRow("silent after a read")
            << "silent" << op::kConnectSistem << "unit_tampildata"
            << "Server tidak menjawab dalam 2 detik. Data belum terbaca; coba lagi." + kTechnical + "…" << false;
        QTest::newRow("held row lock")
            << "lock" << op::kConnectServer << "master_unit_ubah"
            << "Data sedang dikunci oleh proses pengguna lain, sehingga permintaan ini dibatalkan dan tidak ada yang "
               "tersimpan. Tunggu sebentar lalu coba lagi." + kTechnical +
                   "Lock wait timeout exceeded; try restarting transaction"
            << false;
    }
    void faultMatrix() {
        QFETCH(QString, fault);
        QFETCH(QString, connectFail);
        QFETCH(QString, procedure);
        QFETCH(QString, message);
        QFETCH(bool, renamed);
        Relay relay(quint16(testServerParams().port));
        QTcpServer mute;  // listens, so connections are accepted by the system, but never answers
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        const ConnParams params = shortWaits(fault == "mute listener" ? mute.serverPort() : relay.port());
        if (fault == "down") relay.down();
        std::unique_ptr<HeldLock> lock;
        if (fault == "lock") lock = std::make_unique<HeldLock>(fx.unit, 4);

        Seams seams;
        Tdm data(std::make_unique<MariaDbDriver>(), params);
        const QString before = rootSql("SELECT unit_nama FROM unit WHERE unit_uuid = " + hx(fx.unit)).value(0);
        const QString newName = "Unit " + fx.tag + " " + QString::number(QRandomGenerator::global()->generate());
        QElapsedTimer clock;
        clock.start();
        const bool ok = op::run(connectFail, [&](Query& q) {
            if (fault == "silent") relay.silent = true;
            if (procedure == "master_unit_ubah") {
                op::prepare(q, callText(procedure, {"var_uuid", "var_nama", "var_jenis", "var_admin"}),
                            {{"var_uuid", fx.unit}, {"var_nama", newName}, {"var_jenis", "i"}, {"var_admin", fx.session}});
                q.execSql();
            } else {
                op::prepare(q, callText(procedure, {"var_keyword"}), {{"var_keyword", fx.tag}});
                q.open();
            }
        });
        const qint64 waited = clock.elapsed();
        QVERIFY(!ok);
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].kind, msg::Kind::Warning);
        if (message.endsWith(u'…')) {
            QVERIFY2(seams.messages[0].text.startsWith(message.chopped(1)), qPrintable(seams.messages[0].text));
        } else {
            QCOMPARE(seams.messages[0].text, message);
        }
        QVERIFY(!data.fdx.active());
        // Nothing hangs past the timeout that applies (with room for a loaded machine).
        QVERIFY2(waited < 12000, qPrintable(QString::number(waited)));
        lock.reset();
        relay.silent = false;
        // Only a change that the server carried out before its answer was lost is there: the message said to check.
        QTRY_COMPARE_WITH_TIMEOUT(rootSql("SELECT unit_nama FROM unit WHERE unit_uuid = " + hx(fx.unit)).value(0),
                                  renamed ? newName : before, 10000);
    }

    // A stopped server while the add dialog is open: the save says so and keeps the dialog and its input; once
    // the server is back, the same press of "Simpan" saves.
    void serverStoppedWithDialogOpenThenBack() {
        Relay relay(quint16(testServerParams().port));
        Seams seams;
        Tdm data(std::make_unique<MariaDbDriver>(), shortWaits(relay.port()));
        auto main = std::make_unique<TfMain>();
        session().user_uuid = fx.session;
        TfmJenis list;
        list.edKeyword->setText(fx.tag);
        list.btFilterClick();
        QCOMPARE(seams.messages, QList<Message>{});
        const QString name = "Jenis " + fx.tag + " O'Neil \\ 💊";
        QStringList kept;
        seams.dialogs.push_back([&](QDialog* d) {
            auto* nama = d->findChild<QLineEdit*>("edNama");
            nama->setFocus();
            typeText(nama, name);
            auto* simpan = d->findChild<QPushButton*>("btSimpan");
            relay.down();
            QTest::mouseClick(simpan, Qt::LeftButton);
            kept << nama->text() << QString::number(d->result());
            relay.up();
            QTest::mouseClick(simpan, Qt::LeftButton);
            return d->result();
        });
        list.btTambah->click();
        CHECK_NO_PROBLEMS(seams);
        QCOMPARE(kept, (QStringList{name, "0"}));
        QCOMPARE(seams.messages,
                 (QList<Message>{warning(op::kConnectServer), information("Berhasil menyimpan data!")}));
        QCOMPARE(rootSql("SELECT COUNT(*) FROM jenis WHERE jenis_nama = " + hx(name)), QStringList{"1"});
        QCOMPARE(list.sgData->cell(2, 1), name);
        QVERIFY(!data.fdx.active());
        main.reset();
    }
};

QTEST_MAIN(TestFaultsServer)
#include "tst_faults_server.moc"
