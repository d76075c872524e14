// What every benchmark shares: its private server, its data sets and the two baselines every figure is
// held against.
//  - Data sets (bench/data/*.sql) are made as root on first use and kept. Each lives in a name space of its
//    own (its rows are named after it) and removes its own half-made rows before it makes them again; the
//    table bench_siap records the sets that were finished, so a set cut off by a failed run is rebuilt.
//  - The bare fetch: a plain Connector/C loop (connect as the application account over TCP, run the
//    statement, store and read every row, close), with the rows, the bytes and a hash of every value.
//  - The floor: the same bytes read by a plain select of a precomputed copy (table bench_lantai_<name>,
//    one row per result row in the result's order, the columns named as in the result). The copy is made
//    from the fetched result on every run, and its select must give the same hash, or the run stops.
#pragma once

#include "server/query.h"
#include "server/tdm.h"
#include "services/operation.h"
#include "widgets/seams.h"
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <mysql.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "server/driver.h"

namespace bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline QString socketPath() { return qEnvironmentVariable("FARVESTA_DB_DIR") + QStringLiteral("/mysqld.sock"); }

[[noreturn]] inline void fail(const char* what, const char* detail) {
    fprintf(stderr, "%s: %s\n", what, detail);
    exit(1);
}

// Runs SQL as root over the server's socket; returns the output rows.
inline QStringList rootSql(const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socketPath(),
                                        QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"),
                                        QStringLiteral("farmasi_karvelo")});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0) fail("setup failed", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The text of bench/data/<name>.sql.
inline QString dataFile(const QString& name) {
    QFile f(QStringLiteral(FARVESTA_BENCH_DATA "/") + name + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly)) fail("cannot read", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// Makes the data set `name` with `sql` unless it was finished before. `sql` removes its own half-made rows
// first. Returns whether it was made now.
inline bool ensureDataSet(const QString& name, const QString& sql) {
    rootSql(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_siap (nama VARCHAR(64) PRIMARY KEY)"));
    if (!rootSql(QStringLiteral("SELECT 1 FROM bench_siap WHERE nama = '%1'").arg(name)).isEmpty()) return false;
    fprintf(stderr, "making the data set \"%s\" ...\n", qPrintable(name));
    rootSql(sql);
    rootSql(QStringLiteral("INSERT INTO bench_siap VALUES ('%1')").arg(name));
    return true;
}

struct Fetch {
    double ms = 0;
    qint64 rows = 0, bytes = 0;
    quint64 hash = 0;
};

inline MYSQL* connectApp(const ConnParams& p) {
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m, p.host.toUtf8().constData(), p.user.toUtf8().constData(),
                            p.password.toUtf8().constData(), p.database.toUtf8().constData(), unsigned(p.port),
                            nullptr, CLIENT_MULTI_RESULTS))
        fail("connect", mysql_error(m));
    return m;
}

// Runs one statement on an open connection and reads every row of every result.
inline Fetch fetchOn(MYSQL* m, const QByteArray& sql) {
    QElapsedTimer t;
    t.start();
    Fetch f;
    f.hash = 1469598103934665603ULL;
    if (mysql_real_query(m, sql.constData(), sql.size()) != 0) fail(sql.constData(), mysql_error(m));
    do {
        if (MYSQL_RES* r = mysql_store_result(m)) {
            const unsigned n = mysql_num_fields(r);
            while (MYSQL_ROW row = mysql_fetch_row(r)) {
                const unsigned long* len = mysql_fetch_lengths(r);
                ++f.rows;
                for (unsigned c = 0; c < n; ++c) {
                    f.bytes += qint64(len[c]);
                    for (unsigned long b = 0; b < len[c]; ++b) f.hash = (f.hash ^ uchar(row[c][b])) * 1099511628211ULL;
                    f.hash = (f.hash ^ (row[c] ? 0x100u : 0x200u)) * 1099511628211ULL;
                }
            }
            mysql_free_result(r);
        }
    } while (mysql_next_result(m) == 0);
    f.ms = double(t.nsecsElapsed()) / 1e6;
    return f;
}

// Connect, run, read every row, close: the whole of it timed.
inline Fetch bareFetch(const ConnParams& p, const QByteArray& sql) {
    QElapsedTimer t;
    t.start();
    MYSQL* m = connectApp(p);
    Fetch f = fetchOn(m, sql);
    mysql_close(m);
    f.ms = double(t.nsecsElapsed()) / 1e6;
    return f;
}

// Makes the floor copy of `sql`'s first result as bench_lantai_<name> and returns the select that reads it.
// The copy is made from the rows as fetched, so it holds the same bytes; the select is checked against them.
inline QByteArray makeFloor(const ConnParams& p, const QString& name, const QByteArray& sql) {
    const QByteArray table = "bench_lantai_" + name.toUtf8();
    MYSQL* root = mysql_init(nullptr);
    mysql_options(root, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(root, "localhost", "root", nullptr, p.database.toUtf8().constData(), 0,
                            socketPath().toUtf8().constData(), CLIENT_MULTI_RESULTS))
        fail("connect as root", mysql_error(root));
    auto exec = [&](const QByteArray& s) {
        if (mysql_real_query(root, s.constData(), s.size()) != 0) fail(s.left(200).constData(), mysql_error(root));
        do {
            if (MYSQL_RES* x = mysql_store_result(root)) mysql_free_result(x);
        } while (mysql_next_result(root) == 0);
    };
    if (mysql_real_query(root, sql.constData(), sql.size()) != 0) fail(sql.constData(), mysql_error(root));
    MYSQL_RES* r = mysql_store_result(root);
    if (!r) fail("no result", sql.constData());
    while (mysql_next_result(root) == 0) mysql_free_result(mysql_store_result(root));
    const unsigned n = mysql_num_fields(r);
    const MYSQL_FIELD* fields = mysql_fetch_fields(r);
    std::vector<unsigned long> longest(n, 1);
    while (mysql_fetch_row(r)) {
        const unsigned long* len = mysql_fetch_lengths(r);
        for (unsigned c = 0; c < n; ++c) longest[c] = std::max(longest[c], len[c]);
    }
    QByteArray create = "CREATE TABLE " + table + " (n INT NOT NULL PRIMARY KEY", columns;
    for (unsigned c = 0; c < n; ++c) {
        const QByteArray col = QByteArray("`") + fields[c].name + "`";
        columns += (c ? ", " : "") + col;
        create += ", " + col + (longest[c] > 500 ? QByteArray(" TEXT") : " VARCHAR(" + QByteArray::number(qulonglong(longest[c])) + ")");
    }
    create += ") ENGINE=InnoDB CHARACTER SET utf8mb4 COLLATE utf8mb4_bin";
    exec("DROP TABLE IF EXISTS " + table);
    exec(create);
    mysql_data_seek(r, 0);
    QByteArray insert;
    qint64 at = 0;
    std::vector<char> esc;
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        const unsigned long* len = mysql_fetch_lengths(r);
        insert += insert.isEmpty() ? "INSERT INTO " + table + " VALUES (" : ", (";
        insert += QByteArray::number(++at);
        for (unsigned c = 0; c < n; ++c) {
            if (!row[c]) {
                insert += ", NULL";
                continue;
            }
            esc.resize(len[c] * 2 + 1);
            const unsigned long e = mysql_real_escape_string(root, esc.data(), row[c], len[c]);
            insert += ", '" + QByteArray(esc.data(), qsizetype(e)) + "'";
        }
        insert += ")";
        if (insert.size() > 4 * 1024 * 1024) exec(insert), insert.clear();
    }
    if (!insert.isEmpty()) exec(insert);
    mysql_free_result(r);
    // the application account reads the copy over the same road as the procedure's result
    for (const char* host : {"127.0.0.1", "localhost"})
        exec("GRANT SELECT ON " + table + " TO '" + p.user.toUtf8() + "'@'" + host + "'");
    exec("ANALYZE TABLE " + table);
    mysql_close(root);

    const QByteArray floor = "SELECT " + columns + " FROM " + table + " ORDER BY n";
    const Fetch a = bareFetch(p, sql), b = bareFetch(p, floor);
    if (a.hash != b.hash || a.rows != b.rows || a.bytes != b.bytes) fail("the floor's bytes differ from", sql.constData());
    return floor;
}

// The process's resident memory (Linux).
inline qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> v = f.readAll().split(' ');
    return v.size() > 1 ? v[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Reports a figure against the floor; the ratio is of medians taken in the same run.
inline void printRatio(const char* what, double ms, double floorMs) {
    printf("  %-58s %10.2f ms  %5.2f x floor\n", what, ms, ms / floorMs);
}

// The benchmark server's parameters (127.0.0.1, FARVESTA_DB_PORT; FARVESTA_DB_DIR for root access); ends the
// benchmark when either is not set. Any message of the program ends it as well: a benchmark that met one
// measured nothing.
inline ConnParams benchServer() {
    ConnParams p = Tdm::builtInParams();
    p.host = QStringLiteral("127.0.0.1");
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    if (!p.port || qEnvironmentVariableIsEmpty("FARVESTA_DB_DIR")) {
        fprintf(stderr, "set FARVESTA_DB_DIR and FARVESTA_DB_PORT\n");
        exit(2);
    }
    msg::setHandler([](msg::Kind, const QString& text) {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        exit(1);
        return false;
    });
    return p;
}

// A screen's filter against the bare fetch of its call: `runs` times the call alone through the data module
// (connect, call, open, close), then the screen's handler; the medians in milliseconds and the records the
// call found.
struct BareAndScreen {
    double bare = 0, screen = 0;
    int rows = 0;
};
inline BareAndScreen bareAgainstScreen(int runs, const QString& text,
                                       std::initializer_list<std::pair<QString, QString>> params,
                                       const std::function<void()>& screen) {
    std::vector<double> bare, shown;
    BareAndScreen out;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        op::run(op::kConnectSistem, [&](Query& q) {
            op::prepare(q, text, params);
            q.open();
            out.rows = q.recordCount();
        });
        bare.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        screen();
        shown.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    out.bare = median(bare);
    out.screen = median(shown);
    return out;
}

}  // namespace bench
