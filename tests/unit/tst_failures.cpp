// Failures of the server and the client library as the user reads them, and the repeat of a call the server
// rolled back to break a deadlock.
#include <QtTest>

#include "fake_driver.h"
#include "server/errors.h"
#include "server/failures.h"
#include "server/statement.h"
#include "server/tdm.h"

// These registrations let QTest data columns and QFETCH carry Failure and failures::Step values.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(failures::Step)

namespace {
// kCheck follows the first sentence in the changing-step Lost and Timeout rows. kTechnical is two
// carriage returns and a label that separate each translated message from the server's own text.
const QString kCheck = "Perubahan mungkin sudah sampai di server: muat ulang data dan periksa dahulu sebelum "
                       "mengulanginya.";
const QString kUnreachable = "Server basis data tidak dapat dihubungi. Pastikan server menyala dan jaringan "
                             "tersambung, lalu coba lagi.";
const QString kTechnical = "\r\rKeterangan teknis: ";
}  // namespace

// Table-driven checks of failures::raise, of onlyReads, and of the deadlock repeat inside
// Query::open.
class TestFailures : public QObject {
    Q_OBJECT
private slots:
    void translation_data() {
        using S = failures::Step;
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QByteArray>("sqlstate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<failures::Step>("step");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");  // the whole text shown; the server's text is beneath it

        const QString refused = "Can't connect to server on '127.0.0.1' (111)";
        // At Connecting, 2002 maps to Unreachable, and the message is kUnreachable, then
        // kTechnical, then the library's text.
        QTest::newRow("connect refused") << 2002u << QByteArray("HY000") << refused << S::Connecting << false
                                         << Failure::Unreachable << kUnreachable + kTechnical + refused;
        const QString host = "Unknown server host 'gudang' (-2)";
        QTest::newRow("unknown host") << 2005u << QByteArray("HY000") << host << S::Connecting << false
                                      << Failure::Unreachable << kUnreachable + kTechnical + host;
        const QString greeting = "Lost connection to server at 'handshake: reading initial communication packet'";
        // The same number 2013 reads as Unreachable at Connecting but as Timeout at Changing or
        // Reading, so both the step and timedOut choose the class. The 7 in the text is the
        // seconds given in the context in translation.
        QTest::newRow("no greeting within the connect timeout")
            << 2013u << QByteArray("HY000") << greeting << S::Connecting << true << Failure::Unreachable
            << "Server basis data tidak menjawab dalam 7 detik. Pastikan server menyala dan jaringan tersambung, "
               "lalu coba lagi." + kTechnical + greeting;
        const QString denied = "Access denied for user 'farmasi_app'@'localhost' (using password: YES)";
        QTest::newRow("account refused") << 1045u << QByteArray("28000") << denied << S::Connecting << false
                                         << Failure::AccountRefused
                                         << "Server basis data menolak akun program. Hubungi pengelola server." +
                                                kTechnical + denied;
        // The client library's texts for the two refusals of an encrypted connection (one error number).
        const QString untrusted = "TLS/SSL error: self-signed certificate in certificate chain";
        // This row and the next share 2026 and the step; only the library's text separates
        // TlsRefused from TlsMissing.
        QTest::newRow("certificate not signed by the settings' CA")
            << 2026u << QByteArray("HY000") << untrusted << S::Connecting << false << Failure::TlsRefused
            << "Sertifikat server basis data tidak dapat dipercaya: tidak ditandatangani oleh CA pada pengaturan "
               "(tls_ca) atau tidak dibuat untuk alamat server ini, sehingga koneksi tidak dibuka. Hubungi "
               "pengelola server." + kTechnical + untrusted;
        const QString plain = "TLS/SSL error: SSL is required, but the server does not support it";
        QTest::newRow("TLS asked for, server has none")
            << 2026u << QByteArray("HY000") << plain << S::Connecting << false << Failure::TlsMissing
            << "Pengaturan meminta koneksi terenkripsi (tls = yes), tetapi server basis data tidak menyediakan TLS, "
               "sehingga koneksi tidak dibuka. Hubungi pengelola server." + kTechnical + plain;
        const QString full = "Too many connections";
        const QString notReady = "Server basis data belum siap melayani (sedang dinyalakan, dimatikan, atau penuh). "
                                 "Tunggu sebentar lalu coba lagi.";
        // Server full, a joining cluster node and a stopping server at connect all share one
        // not-ready message.
        QTest::newRow("server full") << 1040u << QByteArray("08004") << full << S::Connecting << false
                                     << Failure::NotReady << notReady + kTechnical + full;
        const QString joining = "WSREP has not yet prepared node for application use";
        // 1047 stays NotReady at Reading and at Changing alike.
        QTest::newRow("cluster node still joining, at a read")
            << 1047u << QByteArray("08S01") << joining << S::Reading << false << Failure::NotReady
            << notReady + kTechnical + joining;
        QTest::newRow("cluster node still joining, at a change")
            << 1047u << QByteArray("08S01") << joining << S::Changing << false << Failure::NotReady
            << notReady + kTechnical + joining;
        const QString shutdown = "Server shutdown in progress";
        QTest::newRow("server stopping at connect") << 1053u << QByteArray("08S01") << shutdown << S::Connecting
                                                    << false << Failure::NotReady << notReady + kTechnical + shutdown;
        // 1053 is NotReady while connecting but Lost during a change, where kCheck is added
        // because the change may already have reached the server.
        QTest::newRow("server stopping during a change")
            << 1053u << QByteArray("08S01") << shutdown << S::Changing << false << Failure::Lost
            << "Koneksi ke server terputus di tengah proses. " + kCheck + kTechnical + shutdown;
        const QString lost = "Lost connection to server during query";
        // With timedOut, 2013 during a change is Timeout and carries kCheck; the next row shows a
        // read getting a retry sentence instead.
        QTest::newRow("timeout during a change")
            << 2013u << QByteArray("HY000") << lost << S::Changing << true << Failure::Timeout
            << "Server tidak menjawab dalam 7 detik. " + kCheck + kTechnical + lost;
        QTest::newRow("timeout during a read")
            << 2013u << QByteArray("HY000") << lost << S::Reading << true << Failure::Timeout
            << "Server tidak menjawab dalam 7 detik. Data belum terbaca; coba lagi." + kTechnical + lost;
        const QString gone = "Server has gone away";
        // 2006 is Lost at either step; only the closing sentence differs between the change and
        // the read.
        QTest::newRow("gone during a change")
            << 2006u << QByteArray("HY000") << gone << S::Changing << false << Failure::Lost
            << "Koneksi ke server terputus di tengah proses. " + kCheck + kTechnical + gone;
        QTest::newRow("gone during a read")
            << 2006u << QByteArray("HY000") << gone << S::Reading << false << Failure::Lost
            << "Koneksi ke server terputus di tengah proses. Data belum terbaca; coba lagi." + kTechnical + gone;
        const QString deadlock = "Deadlock found when trying to get lock; try restarting transaction";
        // 1213 at Changing is Deadlock; the repeat test below shows when this message reaches the
        // user.
        QTest::newRow("deadlock") << 1213u << QByteArray("40001") << deadlock << S::Changing << false
                                  << Failure::Deadlock
                                  << "Data yang sama sedang diubah pengguna lain, sehingga permintaan ini dibatalkan "
                                     "seluruhnya dan tidak ada yang tersimpan. Coba lagi." +
                                         kTechnical + deadlock;
        const QString lockWait = "Lock wait timeout exceeded; try restarting transaction";
        // 1205 has its own class, LockWait, and the repeat test below shows it is never repeated.
        QTest::newRow("lock wait") << 1205u << QByteArray("HY000") << lockWait << S::Changing << false
                                   << Failure::LockWait
                                   << "Data sedang dikunci oleh proses pengguna lain, sehingga permintaan ini "
                                      "dibatalkan dan tidak ada yang tersimpan. Tunggu sebentar lalu coba lagi." +
                                          kTechnical + lockWait;
        const QString tooLong = "Data too long for column 'keterangan' at row 1";
        const QString shorten =
            "Teks yang diisikan lebih panjang daripada yang dapat disimpan. Persingkat isian lalu simpan lagi.";
        // Two different numbers, 1406 and 1153, share the TooLong class and the shorten message.
        QTest::newRow("too long for the column") << 1406u << QByteArray("22001") << tooLong << S::Changing << false
                                                 << Failure::TooLong << shorten + kTechnical + tooLong;
        const QString packet = "Got a packet bigger than 'max_allowed_packet' bytes";
        QTest::newRow("too long for a packet") << 1153u << QByteArray("08S01") << packet << S::Changing << false
                                               << Failure::TooLong << shorten + kTechnical + packet;
        const QString badText = "Incorrect string value: '\\xF0\\x9F\\x98\\x80' for column 'nama' at row 1";
        // 1366 is BadText only when the text is about a string value; the next row has the same
        // number and sqlstate but falls to Other.
        QTest::newRow("characters the column cannot hold")
            << 1366u << QByteArray("22007") << badText << S::Changing << false << Failure::BadText
            << "Teks yang diisikan berisi karakter yang tidak dapat disimpan. Hapus karakter itu lalu simpan lagi." +
                   kTechnical + badText;
        // The same number for a number that does not convert is no matter of characters: its own text.
        const QString badNumber = "Incorrect integer value: 'abc' for column 'jumlah' at row 1";
        // With Other, the expected message is the server's text alone, with no kTechnical part.
        QTest::newRow("a number that does not convert")
            << 1366u << QByteArray("22007") << badNumber << S::Changing << false << Failure::Other << badNumber;
        // A procedure's own refusal is meant for the user and stays as it is, whatever its number.
        const QString refusal = "Dokumen sudah disetujui, tidak dapat diubah.";
        // sqlstate 45000 must come out as a Refusal carrying the procedure's text unchanged; the
        // number 1644 plays no part.
        QTest::newRow("refusal") << 1644u << QByteArray("45000") << refusal << S::Changing << false
                                 << Failure::Other << refusal;
        const QString unknown = "Unknown column 'x' in 'field list'";
        // An unlisted number at Reading is Other with the raw text.
        QTest::newRow("anything else") << 1054u << QByteArray("42S22") << unknown << S::Reading << false
                                       << Failure::Other << unknown;
    }
    void translation() {
        QFETCH(unsigned, code);
        QFETCH(QByteArray, sqlstate);
        QFETCH(QString, text);
        QFETCH(failures::Step, step);
        QFETCH(bool, timedOut);
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        // Step, a seven-second read timeout and timedOut: the 7 seconds are what the Timeout and
        // connect-timeout texts quote.
        const failures::Context context{step, 7, timedOut};
        // Each expected outcome is checked in the branch of the exception type raised. Connecting
        // rows must arrive as ConnectError, which also keeps the raw text as detail; other steps
        // arrive as ServerError, whose what() must match the message.
        try {
            failures::raise(code, sqlstate, text, context);
        } catch (const Refusal& e) {
            QVERIFY(sqlstate == "45000");
            QCOMPARE(e.message(), message);
            return;
        } catch (const ConnectError& e) {
            QCOMPARE(step, failures::Step::Connecting);
            QCOMPARE(e.failure(), failure);
            QCOMPARE(e.message(), message);
            QCOMPARE(e.detail(), text);
            return;
        } catch (const ServerError& e) {
            QVERIFY(step != failures::Step::Connecting);
            QCOMPARE(e.failure(), failure);
            QCOMPARE(e.message(), message);
            QCOMPARE(QString::fromUtf8(e.what()), message);
            return;
        }
    }

    // callText builds each statement from a procedure name and its placeholders. The mixed-case
    // names check matching without regard to case.
    void callsThatOnlyRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        // Listing, ambildata, lookup, laporan, monitoring and cek procedures count as reads;
        // tambah, ubah, hapus and update ones count as changes.
        QTest::newRow("list") << callText("pengadaan_master_tampildata", {"var_unit"}) << true;
        QTest::newRow("single read") << callText("Pengadaan_detail_ambildata", {"var_uuid"}) << true;
        QTest::newRow("lookup") << callText("pilihSediaan_unit_Now", {"var_unit"}) << true;
        QTest::newRow("report") << callText("laporan_kartu_stok", {"var_unit", "var_sediaan"}) << true;
        QTest::newRow("printed document") << callText("laporan_cetak_dokumen", {"var_uuid"}) << true;
        QTest::newRow("dashboard figure") << callText("monitoring_dokumen", {"var_unit", "var_hari"}) << true;
        QTest::newRow("status read") << callText("trans_master_cekstatus", {"var_trans"}) << true;
        QTest::newRow("password check") << callText("master_user_cek_passlama", {"var_uuid"}) << true;
        QTest::newRow("login") << callText("login_cek", {"var_user", "var_pass"}) << true;
        // A hand-written lowercase call with no parameters and a trailing space must still count
        // as a read.
        QTest::newRow("version check") << "call app_version_cek_rolling_v2() " << true;
        QTest::newRow("add") << callText("master_unit_tambah", {"var_nama"}) << false;
        QTest::newRow("change") << callText("transaksi_detail_ubah", {"var_uuid"}) << false;
        QTest::newRow("delete") << callText("transaksi_master_hapus", {"var_uuid"}) << false;
        QTest::newRow("status change") << callText("trans_master_updatestatus", {"var_trans"}) << false;
        QTest::newRow("password change") << callText("master_user_update_pass", {"var_uuid"}) << false;
        // A text with no CALL is not treated as a read.
        QTest::newRow("no call") << "SELECT 1" << false;
    }
    void callsThatOnlyRead() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QCOMPARE(onlyReads(text), reads);
    }

    // A deadlock is repeated with the same values until the server takes the call, up to the set number of
    // repeats; then the user reads the deadlock message. Other failures are never repeated.
    void deadlockIsRepeated_data() {
        // With three repeats allowed, the server sees at most four statements.
        QTest::addColumn<QList<unsigned>>("failuresFirst");  // error numbers the server answers before rows
        QTest::addColumn<int>("statements");                  // statements the server received
        QTest::addColumn<Failure>("failure");                 // what reaches the caller; Other: the rows
        // One deadlock gives two statements, and the queued rows reach the caller.
        QTest::newRow("one deadlock") << QList<unsigned>{1213} << 2 << Failure::Other;
        QTest::newRow("as many as the repeats") << QList<unsigned>{1213, 1213, 1213} << 4 << Failure::Other;
        // Four deadlocks use all four statements, so Deadlock reaches the caller and the queued
        // rows stay unused.
        QTest::newRow("one more than the repeats") << QList<unsigned>{1213, 1213, 1213, 1213} << 4
                                                   << Failure::Deadlock;
        QTest::newRow("lock wait is not repeated") << QList<unsigned>{1205} << 1 << Failure::LockWait;
        // Queued without timedOut, 2013 at a change reads as Lost rather than Timeout, and it is
        // sent only once.
        QTest::newRow("lost answer is not repeated") << QList<unsigned>{2013} << 1 << Failure::Lost;
    }
    void deadlockIsRepeated() {
        QFETCH(QList<unsigned>, failuresFirst);
        QFETCH(int, statements);
        QFETCH(Failure, failure);
        // The raw pointer is kept before ownership moves into the data module, so the queue and
        // the log stay reachable.
        auto driver = std::make_unique<FakeDriver>();
        FakeDriver* fake = driver.get();
        ConnParams params;
        params.deadlockRetries = 3;
        // A one-millisecond pause between repeats keeps the test quick.
        params.deadlockPauseMillis = 1;
        Tdm data(std::move(driver), params);
        // Each statement takes the next queued answer, so the failures come first and the rows
        // last.
        for (unsigned code : failuresFirst) fake->queueFailure(code, "server text");
        fake->queueRows({"a"}, {{"x"}});
        data.fdx.setActive(true);
        Query& q = data.fdsq1;
        // master_unit_tambah is a changing call, so queued failures are raised at the Changing
        // step.
        q.setText(callText("master_unit_tambah", {"var_nama", "var_admin"}));
        // The quotes check that each repeat sends the value unchanged as a parameter.
        q.paramByName("var_nama") = "Gudang 'Utara'";
        q.paramByName("var_admin") = "u-1";
        // Other marks that no ServerError came, so the rows were read.
        Failure reached = Failure::Other;
        try {
            q.open();
            QCOMPARE(q.fieldByName("a").asString(), QString("x"));
        } catch (const ServerError& e) {
            reached = e.failure();
        }
        QCOMPARE(reached, failure);
        QCOMPARE(fake->calls.size(), statements);
        // Every repeat must send the same text and values as the first statement; callText gives
        // the backquoted CALL with a trailing space.
        for (const auto& call : fake->calls) {
            QCOMPARE(call.text, QString("CALL `master_unit_tambah`(:var_nama, :var_admin) "));
            QCOMPARE(call.param("var_nama"), QString("Gudang 'Utara'"));
            QCOMPARE(call.param("var_admin"), QString("u-1"));
        }
    }
};

// No GUI is needed: failures are translated and statements run without any window.
QTEST_GUILESS_MAIN(TestFailures)
#include "tst_failures.moc"
