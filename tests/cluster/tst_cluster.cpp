// The program's own data path against the three-node Galera cluster (scripts/cluster, started by the CTest
// fixture with the demo): a client whose first server is down works through the second and the status bar
// names it; a node that is not ready gives the plain "not ready" message and the next server is used; and
// approvals on two nodes that draw on one batch, each through its own connection, are repeated after a
// conflict at commit (1213) and end with every balance equal to its approved lines on all three nodes.
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QtTest>
#include <atomic>
#include <barrier>
#include <thread>

#include "server/errors.h"
#include "server/mariadb_driver.h"
#include "services/status.h"
#include "testkit.h"
#include "widgets/ribbon.h"

namespace {

int basePort() {
    const QByteArray p = qgetenv("FARVESTA_CLUSTER_PORT");
    return p.isEmpty() ? 30491 : p.toInt();
}
int nodePort(int node) {
    return basePort() + node - 1;
}
QString clusterDir() {
    const QByteArray d = qgetenv("FARVESTA_CLUSTER_DIR");
    if (d.isEmpty()) qFatal("FARVESTA_CLUSTER_DIR is not set: run the cluster tests with ctest -L cluster");
    return QString::fromUtf8(d);
}

// Runs SQL as root on a node, after the node has applied everything committed before; the rows, tab-separated.
QStringList rootOn(int node, const QString& sql) {
    QProcess p;
    p.start("mariadb", {"--no-defaults", "--default-character-set=utf8mb4",
                        "--socket=" + clusterDir() + "/node" + QString::number(node) + "/mysqld.sock", "-uroot", "-N",
                        "-B", "farmasi_karvelo", "-e", "SET SESSION wsrep_sync_wait = 1; " + sql});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("root query on node %d failed: %s", node, p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// scripts/cluster with the fixture's folder and ports.
bool clusterScript(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(FARVESTA_CLUSTER_SCRIPT, args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The program's parameters with a server list: node ports (or any port) in the order given.
ConnParams listParams(const QList<int>& ports) {
    ConnParams p = Tdm::builtInParams();
    p.host = QStringLiteral("127.0.0.1");
    p.port = ports.first();
    for (qsizetype i = 1; i < ports.size(); ++i) p.alternates.append({QStringLiteral("127.0.0.1"), ports[i]});
    p.connectTimeoutSeconds = 3;
    return p;
}

// A local port where nothing listens.
int deadPort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost)) qFatal("no free port");
    return s.serverPort();
}

const QString kNip = QStringLiteral("198503122010012003");  // a demo warehouse administrator
const QString kPass = QStringLiteral("Farmasi#2024");

// Logs in as a person does: typed into the focused name field, Tab, typed password, Enter.
void typeLogin(RealEnv& env) {
    env.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.main.get()));
    env.main->edUsername->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), kNip);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), env.main->edPassword);
    QTest::keyClicks(QApplication::focusWidget(), kPass);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

const QString kNotReady = QStringLiteral(
    "Server basis data belum siap melayani (sedang dinyalakan, dimatikan, atau penuh). Tunggu sebentar lalu coba "
    "lagi.\r\rKeterangan teknis: WSREP has not yet prepared node for application use");
const QString kConflict = QStringLiteral(
    "Data yang sama sedang diubah pengguna lain, sehingga permintaan ini dibatalkan seluruhnya dan tidak ada yang "
    "tersimpan. Coba lagi.\r\rKeterangan teknis: ");

// The MariaDB driver, counting the conflicts it reports.
class CountingDriver : public Driver {
public:
    explicit CountingDriver(std::atomic<int>& conflicts) : conflicts_(conflicts) {}
    void connect(const ConnParams& params) override { inner_.connect(params); }
    void disconnect() override { inner_.disconnect(); }
    bool connected() const override { return inner_.connected(); }
    ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) override {
        try {
            return inner_.run(text, params, wantResult);
        } catch (const ServerError& e) {
            if (e.failure() == Failure::Deadlock) ++conflicts_;
            throw;
        }
    }

private:
    MariaDbDriver inner_;
    std::atomic<int>& conflicts_;
};

// What one approval ended in: empty when it went through, else the message the user would read.
struct Outcome {
    QString error;
};

struct Fixture {
    QString tag, gudang, pkm1, pkm2, session, obat, apbd, pbf, prcp;
};
Fixture fx;

// Every balance of the fixture's warehouse as the approved lines make it and as the balance table holds it,
// one line per batch: "key<TAB>expected<TAB>held".
QStringList balances(int node) {
    return rootOn(node, "SELECT k.stok_uuid, IFNULL((SELECT SUM(IF(m.trans_kode IN ('stok_awal', 'pengadaan', "
                        "'alokasi_masuk', 'retur_masuk'), d.transd_qty, -d.transd_qty)) FROM trans_detail d JOIN "
                        "trans_master m ON m.trans_uuid = d.transd_trans_uuid WHERE m.trans_status = '2' AND "
                        "m.trans_unit = k.stok_unit AND (d.transd_stok = k.stok_uuid OR (d.transd_stok IS NULL AND "
                        "d.transd_sediaan = k.stok_sediaan AND d.transd_batch = k.stok_batch AND d.transd_sumberdana "
                        "= k.stok_sumberdana AND d.transd_expired = k.stok_expired AND d.transd_hargaperolehan = "
                        "k.stok_harga))), 0), k.stok_jumlah FROM stok k WHERE k.stok_unit = '" +
                            fx.gudang + "' ORDER BY k.stok_uuid");
}

}  // namespace

class TestCluster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        fx.tag = QStringLiteral("Kl%1").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
        const QStringList out = rootOn(1,
            "SET @t = '" + fx.tag + "';"
            "SET @role = UUID(); INSERT INTO role (role_uuid, role_nama) VALUES (@role, CONCAT('Peran ', @t));"
            "SET @gudang = UUID(); INSERT INTO unit VALUES (@gudang, CONCAT('Gudang ', @t), 'i');"
            "SET @pkm1 = UUID(); INSERT INTO unit VALUES (@pkm1, CONCAT('Puskesmas Satu ', @t), 'e');"
            "SET @pkm2 = UUID(); INSERT INTO unit VALUES (@pkm2, CONCAT('Puskesmas Dua ', @t), 'e');"
            "SET @admin = UUID();"
            "INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid, "
            "user_unit_uuid) VALUES (@admin, LEFT(CONCAT('9', REPLACE(UUID(), '-', '')), 18), CONCAT('Admin ', @t), "
            "LOWER(HEX(RANDOM_BYTES(16))), SHA2(UUID(), 256), @role, @gudang);"
            "CALL sesi_buat(@admin, @s);"
            "SET @jenis = UUID(); INSERT INTO jenis VALUES (@jenis, CONCAT('Tablet ', @t));"
            "SET @sat = UUID(); INSERT INTO satuan VALUES (@sat, CONCAT('Strip ', @t));"
            "SET @obat = UUID(); INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, "
            "sediaan_satuan_uuid, sediaan_dosis, sediaan_komposisi) VALUES (@obat, CONCAT('Amoksisilin ', @t), "
            "@jenis, @sat, 1, '');"
            "SET @apbd = UUID(); INSERT INTO sumberdana VALUES (@apbd, CONCAT('APBD ', @t));"
            "SET @pbf = UUID(); INSERT INTO pbf (pbf_uuid, pbf_nama) VALUES (@pbf, CONCAT('PBF ', @t));"
            "SET @prcp = UUID(); INSERT INTO principal (prcp_uuid, prcp_nama) VALUES (@prcp, CONCAT('Pabrik ', @t));"
            "SELECT @gudang, @pkm1, @pkm2, @s, @obat, @apbd, @pbf, @prcp");
        const QStringList v = out.value(out.size() - 1).split(u'\t');
        QCOMPARE(v.size(), 8);
        fx.gudang = v[0], fx.pkm1 = v[1], fx.pkm2 = v[2], fx.session = v[3], fx.obat = v[4], fx.apbd = v[5],
        fx.pbf = v[6], fx.prcp = v[7];
    }

    // The first server of the list down (nothing listens there, or a node stopped and started again after):
    // the login and the next operation go through the second, and the status bar names it.
    void firstServerDown_data() {
        QTest::addColumn<bool>("stopNode");
        QTest::newRow("nothing listens at the first") << false;
        QTest::newRow("node 1 stopped") << true;
    }
    void firstServerDown() {
        QFETCH(bool, stopNode);
        const int first = stopNode ? nodePort(1) : deadPort();
        struct Restart {
            bool on;
            ~Restart() {
                if (on && !clusterScript({"start", "1"})) qWarning("node 1 did not start again");
            }
        } restart{stopNode};
        if (stopNode) QVERIFY(clusterScript({"stop", "1"}));

        RealEnv env(listParams({first, nodePort(2)}));
        typeLogin(env);
        QCOMPARE(env.seams.messages, QList<Message>{});
        QVERIFY(env.main->TabLogIn->tabVisible());
        const QString used = "Connected on server : 127.0.0.1:" + QString::number(nodePort(2));
        QCOMPARE(env.main->sb1->panelText(0), used);
        // The login's session reached the other nodes.
        QCOMPARE(rootOn(3, "SELECT COUNT(*) FROM user_sesi WHERE sesi_hash = SHA2('" + env.main->user_uuid + "', 256)"),
                 QStringList{"1"});
        // The next operation goes to the server that answered, and says so.
        QVERIFY(status::trans_master_cekstatus(QStringLiteral("tidak-ada")));
        QCOMPARE(env.main->sb1->panelText(0), used);
        QCOMPARE(env.seams.messages, QList<Message>{});
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A node that refuses queries as a joining node does: alone in the list it gives the plain "not ready"
    // message (the start's version check shows the error's own text; the login its fixed connect text); first
    // in a list, the next server is used. Ready again, it serves.
    void nodeNotReady() {
        rootOn(3, "SET GLOBAL wsrep_reject_queries = ALL");
        struct Reset {
            ~Reset() { rootOn(3, "SET GLOBAL wsrep_reject_queries = NONE"); }
        } reset;
        {
            RealEnv env(listParams({nodePort(3)}));
            env.main->checkForUpdate();
            QCOMPARE(env.seams.messages, QList<Message>{warning(kNotReady)});
            env.seams.messages.clear();
            typeLogin(env);
            QCOMPARE(env.seams.messages, QList<Message>{warning(QStringLiteral("Gagal terhubung ke Sistem !"))});
            QVERIFY(!env.main->TabLogIn->tabVisible());
            QCOMPARE(env.main->edPassword->text(), kPass);
            QVERIFY(!env.data.fdx.active());
            CHECK_NO_PROBLEMS(env.seams);
        }
        {
            RealEnv env(listParams({nodePort(3), nodePort(1)}));
            typeLogin(env);
            QCOMPARE(env.seams.messages, QList<Message>{});
            QVERIFY(env.main->TabLogIn->tabVisible());
            QCOMPARE(env.main->sb1->panelText(0), "Connected on server : 127.0.0.1:" + QString::number(nodePort(1)));
        }
        rootOn(3, "SET GLOBAL wsrep_reject_queries = NONE");
        {
            RealEnv env(listParams({nodePort(3), nodePort(1)}));
            typeLogin(env);
            QCOMPARE(env.seams.messages, QList<Message>{});
            QCOMPARE(env.main->sb1->panelText(0), "Connected on server : 127.0.0.1:" + QString::number(nodePort(3)));
        }
    }

    // Two outbound documents drawing on one batch, approved at the same moment on node 1 and node 2, each
    // through its own connection and the status service's statement. With the program's repeats both go
    // through (the batch holds both); without repeats a conflict ends in the plain message with nothing of
    // that call applied. Either way every balance equals its approved lines on all three nodes.
    void approvalsOnTwoNodes_data() {
        QTest::addColumn<int>("retries");
        QTest::newRow("repeated after a conflict") << 3;
        QTest::newRow("not repeated") << 0;
    }
    void approvalsOnTwoNodes() {
        QFETCH(int, retries);
        std::atomic<int> conflicts{0};
        int conflictRounds = 0, failedCalls = 0;
        const int maxRounds = 40;
        for (int round = 1; round <= maxRounds && conflictRounds < 3; ++round) {
            const QString no = fx.tag + "/" + QString::number(retries) + "/" + QString::number(round);
            const QString batch = "B-" + no;
            const QStringList keys = rootOn(1,
                "SET @d = CONCAT(CURDATE(), ' 01:01:01'), @ed = CURDATE() + INTERVAL 2 YEAR, @sesi = '" + fx.session +
                "';"
                "CALL stokawal_master_tambah('stok_awal', '" + fx.gudang + "', '-', '" + fx.apbd +
                "', @d, 'SA/" + no + "', 'Uji', @sesi);"
                "SET @s = (SELECT trans_uuid FROM trans_master WHERE trans_no = 'SA/" + no + "');"
                "CALL transaksi_detail_tambah(@s, '" + fx.obat + "', '', '" + fx.pbf + "', '" + fx.prcp +
                "', '10', '" + batch + "', @ed, '1000', '0', @sesi);"
                "CALL trans_master_updatestatus(@s, '2', @sesi);"
                "CALL alokasikeluar_master_tambah('alokasi_keluar', '" + fx.gudang + "', '" + fx.pkm1 +
                "', @d, 'X/" + no + "', 'Uji', @sesi);"
                "CALL alokasikeluar_master_tambah('alokasi_keluar', '" + fx.gudang + "', '" + fx.pkm2 +
                "', @d, 'Y/" + no + "', 'Uji', @sesi);"
                "SET @x = (SELECT trans_uuid FROM trans_master WHERE trans_no = 'X/" + no + "');"
                "SET @y = (SELECT trans_uuid FROM trans_master WHERE trans_no = 'Y/" + no + "');"
                "CALL transaksi_detail_tambah(@x, '" + fx.obat + "', '" + fx.apbd + "', '', '', '4', '" + batch +
                "', '2000-01-01', '0.00', '0', @sesi);"
                "CALL transaksi_detail_tambah(@y, '" + fx.obat + "', '" + fx.apbd + "', '', '', '4', '" + batch +
                "', '2000-01-01', '0.00', '0', @sesi);"
                "SELECT @x, @y");
            const QStringList docs = keys.value(keys.size() - 1).split(u'\t');
            QCOMPARE(docs.size(), 2);
            // Node 2 has applied what node 1 committed (a node applies the others' writes a moment later).
            QCOMPARE(rootOn(2, "SELECT COUNT(*) FROM trans_detail WHERE transd_trans_uuid IN ('" + docs[0] + "', '" +
                                   docs[1] + "')"),
                     QStringList{"2"});

            const int before = conflicts;
            Outcome outcome[2];
            std::barrier start(2);
            auto approve = [&](int side) {
                ConnParams p = listParams({nodePort(side + 1)});
                p.deadlockRetries = retries;
                Connection c(std::make_unique<CountingDriver>(conflicts), p);
                Query q(c);
                try {
                    c.setActive(true);
                    q.setText(status::kUpdateStatus);
                    q.paramByName(QStringLiteral("var_uuid")) = docs[side];
                    q.paramByName(QStringLiteral("var_index")) = QStringLiteral("2");
                    q.paramByName(QStringLiteral("var_admin")) = fx.session;
                    start.arrive_and_wait();
                    q.execSql();
                } catch (const DbError& e) {
                    outcome[side].error = e.message();
                }
                c.setActive(false);
            };
            std::thread a(approve, 0), b(approve, 1);
            a.join();
            b.join();
            if (conflicts > before) ++conflictRounds;

            // Each document is approved on every node exactly when its call went through.
            for (int node = 1; node <= 3; ++node) {
                for (int side = 0; side < 2; ++side) {
                    const QString want = outcome[side].error.isEmpty() ? "2" : "0";  // approved, or still a draft
                    QCOMPARE(rootOn(node, "SELECT trans_status FROM trans_master WHERE trans_uuid = '" + docs[side] +
                                              "'"),
                             QStringList{want});
                }
            }
            for (int side = 0; side < 2; ++side) {
                if (!outcome[side].error.isEmpty()) ++failedCalls;
                if (retries > 0)
                    QCOMPARE(outcome[side].error, QString());
                else if (!outcome[side].error.isEmpty())
                    QVERIFY2(outcome[side].error.startsWith(kConflict), qPrintable(outcome[side].error));
            }
        }
        // A conflict must have happened, or nothing here was tried.
        QVERIFY2(conflictRounds > 0, "no conflict at commit in any round");
        // Without repeats every conflict is one failed call; with them, none failed.
        QCOMPARE(failedCalls, retries > 0 ? 0 : int(conflicts));
        qInfo("conflicts at commit: %d, in %d rounds", int(conflicts), conflictRounds);
        const QStringList first = balances(1);
        QVERIFY(!first.isEmpty());
        for (int node = 1; node <= 3; ++node) {
            const QStringList rows = balances(node);
            QCOMPARE(rows, first);
            for (const QString& r : rows) {
                const QStringList c = r.split(u'\t');
                QCOMPARE(c.value(2), c.value(1));
                QVERIFY(c.value(2).toDouble() >= 0);
            }
        }
    }
};

QTEST_MAIN(TestCluster)
#include "tst_cluster.moc"
