// The soak: K clients against one server for a bounded time, each on its own thread with its own connection
// through the data path (Connection, Query, MariaDbDriver, the client's own statements), all in one unit of
// their own: they make outbound documents drawing on the same batches, approve them, take them back to draft
// and delete them, whoever made them; they restock the batches; and they save kinds ("Jenis") under a handful
// of colliding names. Afterwards, as root: no balance below zero, every balance equal to the sum of its
// approved lines, no approved line without its balance, and no two kinds of one name. Prints what each action
// did and the count of each error kind; exits 1 when a check fails.
//   FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... build/bench/bench_soak [clients=4] [seconds=60]
#include <mysql.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/catalogue.h"
#include "benchkit.h"
#include "server/errors.h"
#include "server/mariadb_driver.h"
#include "server/statement.h"
#include "server/tdm.h"

namespace {

using Values = QHash<QString, QString>;

// Builds a quoted SQL literal for the root statements, doubling backslashes and single quotes; for
// example O'Neil\x becomes 'O''Neil\\x'.
QString sql(const QString& text) {
    QString t = text;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Labels each Failure for the error table; any value outside the listed cases prints as "?".
const char* failureName(Failure f) {
    switch (f) {
        case Failure::Other:
            return "other server error";
        case Failure::Unreachable:
            return "unreachable";
        case Failure::AccountRefused:
            return "account refused";
        case Failure::NotReady:
            return "server not ready";
        case Failure::Timeout:
            return "timeout";
        case Failure::Lost:
            return "connection lost";
        case Failure::Deadlock:
            return "deadlock (after the repeats)";
        case Failure::LockWait:
            return "lock wait";
        case Failure::TooLong:
            return "too long";
        case Failure::BadText:
            return "bad text";
        case Failure::TlsRefused:
            return "TLS certificate refused";
        case Failure::TlsMissing:
            return "TLS missing on the server";
    }
    return "?";
}

// One client: its connection and query, kept open between calls, opened again after a failure closed it.
class Client {
public:
    // cx_ is declared before q_ and so is built first; the query is bound to it.
    explicit Client(const ConnParams& p) : cx_(std::make_unique<MariaDbDriver>(), p), q_(cx_) {}
    // Runs a named procedure: statementFor builds the client statement from the procedure name and
    // the given value names, and an empty result ends the benchmark through bench::fail.
    QList<QHash<QString, QString>> run(const QString& proc, const Values& v) {
        const QString text = statementFor(proc, v.keys());
        if (text.isEmpty()) bench::fail("no client statement calls", qPrintable(proc));
        // Reopens only when inactive, so an open connection is kept between calls.
        if (!cx_.active()) cx_.setActive(true);
        q_.close();
        q_.setText(text);
        // Each placeholder in the statement is bound from v, and a name missing from v binds an
        // empty string. Values without a placeholder are ignored, which lets header() pass both
        // unit field names.
        for (const QString& name : placeholderNames(text)) q_.paramByName(name) = v.value(name);
        q_.open();
        QList<QHash<QString, QString>> rows;
        for (q_.first(); !q_.eof(); q_.next()) {
            QHash<QString, QString> r;
            // Every column of every row is copied into a hash keyed by column name.
            for (const QByteArray& c : q_.result().columns())
                r.insert(QString::fromUtf8(c), q_.fieldByName(QString::fromUtf8(c)).asString());
            rows << r;
        }
        // Closed after reading, so the next run starts from a closed query.
        q_.close();
        return rows;
    }

private:
    Connection cx_;
    Query q_;
};

// Keys and names made by makeWorld and the setup in main; the clients only read it.
struct World {
    QString tag, unit, partner, dana, pbf, prcp, jenis, satuan;
    QStringList items;                           // catalogue items
    QList<std::pair<QString, QString>> batches;  // (item, batch)
    QStringList names;                           // the colliding kind names
};

// What the clients share: the documents any of them may act on, and the tallies.
struct Shared {
    // Guards docs, outcomes and errors; every member function takes it.
    std::mutex m;
    std::vector<QString> docs;
    std::map<QString, std::map<QString, int>> outcomes;  // action -> outcome -> count
    std::map<QString, int> errors;                       // error kind -> count

    // Returns an empty key when no document is listed; callers then skip the action without
    // tallying it.
    QString anyDoc(QRandomGenerator& r) {
        std::lock_guard l(m);
        return docs.empty() ? QString() : docs[r.bounded(int(docs.size()))];
    }
    void addDoc(const QString& d) {
        std::lock_guard l(m);
        docs.push_back(d);
    }
    // Removes every copy of the key, including one a restock added twice.
    void dropDoc(const QString& d) {
        std::lock_guard l(m);
        std::erase(docs, d);
    }
    // Outcomes are counted per action. An error kind is counted only when given, so "done" adds no
    // error.
    void tally(const QString& action, const QString& outcome, const QString& error = {}) {
        std::lock_guard l(m);
        ++outcomes[action][outcome];
        if (!error.isEmpty()) ++errors[error];
    }
};

// A refusal's message with its numbers and quoted names taken out, so that refusals of one kind count together.
QString refusalKind(const QString& message) {
    // Case-insensitive; the batch name runs up to a space or colon.
    static const QRegularExpression item(QStringLiteral("(?i)sediaan .*? batch [^ :]+"));
    static const QRegularExpression numbers(QStringLiteral("[0-9][0-9.,]*"));
    QString m = message;
    // The item and batch are replaced before the numbers, because batch names hold digits. "Not
    // enough sediaan Obat 1 batch SOAK-1-A: 12 left" becomes "refused: Not enough sediaan <item>
    // batch <batch>: <n> left".
    m.replace(item, QStringLiteral("sediaan <item> batch <batch>"));
    m.replace(numbers, QStringLiteral("<n>"));
    return QStringLiteral("refused: ") + m;
}

// Every line has the same expiry and unit price, so lines of one batch share one balance; only the
// quantity varies.
Values lineValues(const World& w, const QString& doc, const std::pair<QString, QString>& batch, int qty,
                  const QString& session) {
    return {{"var_trans_uuid", doc},         {"var_sed_uuid", batch.first}, {"var_sumberdana", ""},
            {"var_pbf_uuid", w.pbf},         {"var_prcp_uuid", w.prcp},     {"var_sed_qty", QString::number(qty)},
            {"var_sed_batch", batch.second}, {"var_sed_ed", "2030-06-30"},  {"var_sed_hargasatuan", "1000"},
            {"var_atribusi", "0"},           {"var_admin", session}};
}

// Procurement gets "-" as its destination and other kinds get the partner unit. Both destination
// names are given, and run binds only those the statement uses.
Values header(const World& w, const QString& code, const QString& no, const QString& session) {
    return {{"var_jenis", code},
            {"var_unit", w.unit},
            {"var_unit_tujuan", code == "pengadaan" ? "-" : w.partner},
            {"var_unittujuan", w.partner},
            {"var_sumberdana", w.dana},
            {"var_tanggal", QDate::currentDate().toString("yyyy-MM-dd") + " 01:01:01"},
            {"var_no", no},
            {"var_keterangan", "Soak"},
            {"var_admin", session}};
}

// A new document of the kind, its key found by its number in the kind's list.
QString newDocument(Client& c, const World& w, const QString& kind, const QString& code, const QString& no,
                    const QString& session) {
    // The number is unique per run, client and serial, so the exact match finds only this
    // document; an empty key is returned when none matches.
    c.run(kind + "_master_tambah", header(w, code, no, session));
    for (const auto& row : c.run(kind + "_master_tampildata", {{"var_unit", w.unit},
                                                               {"var_nosbbk", no},
                                                               {"var_keterangan", ""},
                                                               {"var_dstart", ""},
                                                               {"var_dend", ""},
                                                               {"var_status_trans", "0,1,2,3"}}))
        if (row.value("trans_no") == no) return row.value("trans_uuid");
    return {};
}

// mysql_thread_init is paired with mysql_thread_end below, because this thread uses the C client
// library.
void soak(const ConnParams& p, const World& w, const QString& session, int id, qint64 deadline, Shared& shared) {
    mysql_thread_init();
    Client c(p);
    // A fixed seed per client, such as 17 for client 0 and 7936 for client 1, gives each client
    // the same sequence of picks on every run. Their interleaving on the server still varies.
    QRandomGenerator r(quint32(id * 7919 + 17));
    QElapsedTimer clock;
    clock.start();
    int serial = 0;
    // The deadline is checked only between actions, so an action already started runs to its end.
    while (QDateTime::currentMSecsSinceEpoch() < deadline) {
        // The picks split 25% outbound documents, 25% approvals, 15% back to draft, 10% deletions,
        // 4% restocks, 11% kind additions and 10% kind renames.
        const int pick = r.bounded(100);
        QString action;
        try {
            if (pick < 25) {
                action = "outbound document with lines";
                const QString doc =
                    newDocument(c, w, "alokasikeluar", "alokasi_keluar",
                                QStringLiteral("SOAK-%1-%2-%3").arg(w.tag).arg(id).arg(++serial), session);
                // Listed before its lines are added, so other clients can approve or delete it
                // while lines are still going in.
                shared.addDoc(doc);
                // One or two lines, each of 1 to 60 units from a random batch.
                for (int i = 0, n = 1 + r.bounded(2); i < n; ++i)
                    c.run("transaksi_detail_tambah",
                          lineValues(w, doc, w.batches[r.bounded(int(w.batches.size()))], 1 + r.bounded(60), session));
            } else if (pick < 50) {
                action = "approve";
                const QString doc = shared.anyDoc(r);
                // continue skips the tally, so an action with no document to act on is not
                // counted.
                if (doc.isEmpty()) continue;
                c.run("trans_master_updatestatus", {{"var_uuid", doc}, {"var_index", "2"}, {"var_admin", session}});
            } else if (pick < 65) {
                action = "back to draft";
                const QString doc = shared.anyDoc(r);
                if (doc.isEmpty()) continue;
                c.run("trans_master_updatestatus", {{"var_uuid", doc}, {"var_index", "0"}, {"var_admin", session}});
            } else if (pick < 75) {
                action = "delete document";
                const QString doc = shared.anyDoc(r);
                if (doc.isEmpty()) continue;
                c.run("transaksi_master_hapus", {{"var_uuid", doc}, {"var_admin", session}});
                // Reached only when the delete did not throw, so a refused delete leaves the
                // document in the list.
                shared.dropDoc(doc);
            } else if (pick < 79) {
                action = "restock (approved procurement)";
                const QString doc =
                    newDocument(c, w, "pengadaan", "pengadaan",
                                QStringLiteral("SOAK-%1-%2-%3").arg(w.tag).arg(id).arg(++serial), session);
                // Restocks a random batch by 40, then approves.
                c.run("transaksi_detail_tambah",
                      lineValues(w, doc, w.batches[r.bounded(int(w.batches.size()))], 40, session));
                c.run("trans_master_updatestatus", {{"var_uuid", doc}, {"var_index", "2"}, {"var_admin", session}});
                // Listed only after approval, so others may take it back to draft or delete it.
                shared.addDoc(doc);
            } else if (pick < 90) {
                action = "add kind, colliding name";
                // Picks one of the five shared names, so clients collide on purpose.
                c.run("master_jenis_tambah",
                      {{"var_nama", w.names[r.bounded(int(w.names.size()))]}, {"var_admin", session}});
            } else {
                action = "rename kind, colliding name";
                // Lists this run's kinds by keyword and renames a random one to a shared name.
                const auto kinds = c.run("jenis_tampildata", {{"var_keyword", "Soak " + w.tag + " Jenis"}});
                if (kinds.isEmpty()) continue;
                c.run("master_jenis_ubah", {{"var_uuid", kinds[r.bounded(int(kinds.size()))].value("jenis_uuid")},
                                            {"var_nama", w.names[r.bounded(int(w.names.size()))]},
                                            {"var_admin", session}});
            }
            shared.tally(action, "done");
        } catch (const Refusal& e) {
            shared.tally(action, "refused", refusalKind(e.message()));
        } catch (const DbError& e) {
            shared.tally(action, "failed", failureName(e.failure()));
            if (e.failure() == Failure::Other)
                fprintf(stderr, "client %d, %s: %s\n", id, qPrintable(action), qPrintable(e.message()));
        }
    }
    mysql_thread_end();
}

World makeWorld() {
    World w;
    // The current second tags every name made in this run, keeping separate runs apart.
    w.tag = QString::number(QDateTime::currentSecsSinceEpoch());
    // One root batch. The only row output is the final SELECT, whose seven keys come back
    // tab-separated.
    const QStringList v =
        bench::rootSql(
            "SET NAMES utf8mb4; SET @t = " + sql("Soak " + w.tag) +
            "; SET @u = UUID(); INSERT INTO unit VALUES (@u, CONCAT(@t, ' Gudang'), 'i');"
            "SET @p = UUID(); INSERT INTO unit VALUES (@p, CONCAT(@t, ' Puskesmas'), 'e');"
            "SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, CONCAT(@t, ' APBD'));"
            "SET @pbf = UUID(); INSERT INTO pbf (pbf_uuid, pbf_nama) VALUES (@pbf, CONCAT(@t, ' PBF'));"
            "SET @pr = UUID(); INSERT INTO principal (prcp_uuid, prcp_nama) VALUES (@pr, CONCAT(@t, ' Pabrik'));"
            "SET @j = UUID(); INSERT INTO jenis VALUES (@j, CONCAT(@t, ' Tablet'));"
            "SET @s = UUID(); INSERT INTO satuan VALUES (@s, CONCAT(@t, ' Strip'));"
            "SELECT @u, @p, @d, @pbf, @pr, @j, @s")
            .value(0)
            .split(u'\t');
    // Anything other than seven fields means the setup did not complete, and the run stops.
    if (v.size() != 7) bench::fail("setup failed", "no world");
    w.unit = v[0], w.partner = v[1], w.dana = v[2], w.pbf = v[3], w.prcp = v[4], w.jenis = v[5], w.satuan = v[6];
    // Five names, shared by all clients, for the kind collisions.
    for (int i = 1; i <= 5; ++i) w.names << QStringLiteral("Soak %1 Jenis %2").arg(w.tag).arg(i);
    return w;
}

QString newSession(const World& w, const QString& role) {
    // The user number is a '5' followed by hex digits of a fresh UUID, cut to 18 characters.
    const QString user =
        bench::rootSql(
            "SET @a = UUID(); INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, "
            "user_role_uuid, user_unit_uuid) VALUES (@a, LEFT(CONCAT('5', REPLACE(UUID(), '-', '')), 18), " +
            sql("Soak " + w.tag + " Petugas") + ", LOWER(HEX(RANDOM_BYTES(16))), 'h', " + sql(role) + ", " +
            sql(w.unit) + "); SELECT @a")
            .value(0);
    // sesi_buat leaves the session key in @k. That key is what every call passes as var_admin.
    return bench::rootSql("CALL sesi_buat(" + sql(user) + ", @k); SELECT @k").value(0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? atoi(argv[1]) : 4;
    const int seconds = argc > 2 ? atoi(argv[2]) : 60;
    ConnParams p = Tdm::builtInParams();
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    // Requires a port, the database directory, and at least one client and one second.
    if (!p.port || qEnvironmentVariableIsEmpty("FARVESTA_DB_DIR") || clients < 1 || seconds < 1) {
        fprintf(stderr, "usage: FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... bench_soak [clients] [seconds]\n");
        return 2;
    }
    // The C library is initialised once here, before any thread starts, and ended after they all
    // join.
    mysql_library_init(0, nullptr, nullptr);
    clientStatements();  // made once before the threads

    World w = makeWorld();
    const QString role = bench::rootSql("SELECT role_uuid FROM role ORDER BY role_admin, role_nama LIMIT 1").value(0);
    QStringList sessions;
    // One session per client; client i uses sessions[i].
    for (int i = 0; i < clients; ++i) sessions << newSession(w, role);

    // Two catalogue items of two batches each, 300 of each batch approved.
    Client setup(p);
    // The fields shared by both catalogue items; only the name changes per item.
    Values item{{"var_jenis_uuid", w.jenis}, {"var_satuan_uuid", w.satuan}, {"var_dosis", "1"},
                {"var_generik", "0"},        {"var_program", "0"},          {"var_program_uuid", ""},
                {"var_ketersediaan", "0"},   {"var_narkotika", "0"},        {"var_psikotropika", "0"},
                {"var_prioritas", "0"},      {"var_klasifikasi", "0"},      {"var_nusp", ""},
                {"var_admin", sessions[0]}};
    // Two items with batches A and B each, giving four batches.
    for (int i = 1; i <= 2; ++i) {
        item["var_nama"] = QStringLiteral("Soak %1 Obat %2").arg(w.tag).arg(i);
        setup.run("sediaan_tambah", item);
        w.items << bench::rootSql("SELECT sediaan_uuid FROM sediaan WHERE sediaan_nama = " + sql(item["var_nama"]))
                       .value(0);
        for (const char* b : {"A", "B"})
            w.batches << std::pair{w.items.last(), QStringLiteral("SOAK-%1-%2").arg(i).arg(b)};
    }
    // The opening stock, 300 of each batch and 1,200 in all, approved before any client starts.
    const QString opening = newDocument(setup, w, "pengadaan", "pengadaan", "SOAK-" + w.tag + "-awal", sessions[0]);
    for (const auto& b : w.batches) setup.run("transaksi_detail_tambah", lineValues(w, opening, b, 300, sessions[0]));
    setup.run("trans_master_updatestatus", {{"var_uuid", opening}, {"var_index", "2"}, {"var_admin", sessions[0]}});

    Shared shared;
    // A wall-clock deadline shared by all threads, compared against currentMSecsSinceEpoch in
    // soak.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(soak, std::cref(p), std::cref(w), sessions[i], i, deadline, std::ref(shared));
    for (std::thread& t : threads) t.join();

    printf("soak: %d clients, %d s, unit \"Soak %s Gudang\"\n\n", clients, seconds, qPrintable(w.tag));
    printf("%-34s %8s %8s %8s\n", "action", "done", "refused", "failed");
    // std::map prints actions in name order; at gives 0 for an outcome never seen.
    for (const auto& [action, o] : shared.outcomes) {
        auto at = [&](const char* k) {
            auto f = o.find(k);
            return f == o.end() ? 0 : f->second;
        };
        printf("%-34s %8d %8d %8d\n", qPrintable(action), at("done"), at("refused"), at("failed"));
    }
    printf("\nerror kinds:\n");
    for (const auto& [kind, n] : shared.errors) printf("%8d  %s\n", n, qPrintable(kind));

    const QString u = sql(w.unit);
    const QString negative =
        bench::rootSql("SELECT COUNT(*) FROM stok WHERE stok_unit = " + u + " AND stok_jumlah < 0").value(0);
    // For each balance row, sums the approved lines of the same item, batch, funds, expiry and
    // price in this unit, each quantity multiplied by dok_masuk of its kind. The LEFT JOINs make a
    // balance without lines compare against 0.
    const QString unequal = bench::rootSql(
                                "SELECT COUNT(*) FROM (SELECT k.stok_uuid, k.stok_jumlah, IFNULL(SUM(IF(m.trans_uuid "
                                "IS NULL, 0, dok_masuk(m.trans_kode) * d.transd_qty)), 0) AS n "
                                "FROM stok k LEFT JOIN trans_detail d ON d.transd_sediaan = k.stok_sediaan AND "
                                "d.transd_batch = k.stok_batch "
                                "AND d.transd_sumberdana = k.stok_sumberdana AND d.transd_expired = k.stok_expired "
                                "AND d.transd_hargaperolehan = k.stok_harga "
                                "LEFT JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid AND m.trans_status = "
                                "'2' AND m.trans_unit = k.stok_unit "
                                "WHERE k.stok_unit = " +
                                u + " GROUP BY k.stok_uuid, k.stok_jumlah HAVING k.stok_jumlah <> n) x")
                                .value(0);
    // Counts approved lines of this unit that match no balance row on item, batch, funds, expiry
    // and price.
    const QString orphan =
        bench::rootSql(
            "SELECT COUNT(*) FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid "
            "WHERE m.trans_unit = " +
            u +
            " AND m.trans_status = '2' AND NOT EXISTS (SELECT 1 FROM stok k "
            "WHERE k.stok_unit = m.trans_unit AND k.stok_sediaan = d.transd_sediaan AND k.stok_batch = d.transd_batch "
            "AND k.stok_sumberdana = d.transd_sumberdana AND k.stok_expired = d.transd_expired "
            "AND k.stok_harga = d.transd_hargaperolehan)")
            .value(0);
    // Groups under utf8mb4_unicode_520_ci, so names equal under that collation count as one name.
    const QString duplicates =
        bench::rootSql("SELECT COUNT(*) FROM (SELECT jenis_nama FROM jenis WHERE jenis_nama LIKE " +
                       sql("Soak " + w.tag + " %") +
                       " GROUP BY jenis_nama COLLATE utf8mb4_unicode_520_ci HAVING COUNT(*) > 1) x")
            .value(0);
    // The row count and the total are returned tab-separated and shown comma-separated below.
    const QString balances =
        bench::rootSql("SELECT COUNT(*), IFNULL(SUM(stok_jumlah), 0) FROM stok WHERE stok_unit = " + u).value(0);
    printf("\nbalances (rows, total): %s\n", qPrintable(QString(balances).replace(u'\t', QStringLiteral(", "))));
    printf("balances below zero: %s\n", qPrintable(negative));
    printf("balances unequal to their approved lines: %s\n", qPrintable(unequal));
    printf("approved lines without a balance: %s\n", qPrintable(orphan));
    printf("kind names held twice: %s\n", qPrintable(duplicates));
    // The exit code depends on the four counts only; the balance totals are only printed.
    const bool ok = negative == "0" && unequal == "0" && orphan == "0" && duplicates == "0";
    printf("%s\n", ok ? "all checks hold" : "A CHECK FAILED");
    mysql_library_end();
    return ok ? 0 : 1;
}
