// The sediaan catalogue and the stock picker on a large data set, each held against its floor (a plain
// select of a precomputed copy of the same bytes, bench/benchkit.h), all in one run:
//  1. the sediaan list with 100,000 records (25 columns): the bare Connector/C fetch of `sediaan_tampildata`
//     (target: at most 2 times the floor), the screen from the start of its filter to the last column sized
//     (target: the fill and the sizing at most 10 % of the fetch), and a search that matches nothing;
//  2. the stock picker's server time (the call and the fetch of `pilihSediaan_unit_Now`, one open connection)
//     for a unit whose document history holds 10,000 lines and for one whose history holds 1,000,000
//     (targets: at most 1.2 times its floor, and the larger at most 1.2 times the smaller). Both units hold
//     the same stock on hand: 300 batches, plus the used-up batches that such a history leaves (one per 100).
// The data set "sediaan" (bench/data/sediaan.sql and picker_unit.sql, everything named "BenchSed") is made on
// first use (a few minutes for the million lines) and kept; the statistics are refreshed after the bulk load.
//   FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... build/bench/bench_sediaan [runs]
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <vector>

#include "app/tfmain.h"
#include "benchkit.h"
#include "lookups/pilihsediaan.h"
#include "masters/sediaan.h"
#include "services/operation.h"
#include "server/mariadb_driver.h"
#include "server/tdm.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

using bench::median;

namespace {

const QString kKeyword = QStringLiteral("BenchSed ");

// The MariaDB driver with a stopwatch: the time spent connecting, running, fetching and closing, so that
// what a screen adds on top of it is its own.
class TimedDriver : public MariaDbDriver {
public:
    double ms = 0;
    void connect(const ConnParams& params) override { timed([&] { MariaDbDriver::connect(params); }); }
    void disconnect() override { timed([&] { MariaDbDriver::disconnect(); }); }
    ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) override {
        ResultSet r;
        timed([&] { r = MariaDbDriver::run(text, params, wantResult); });
        return r;
    }

private:
    template <typename F>
    void timed(F f) {
        QElapsedTimer t;
        t.start();
        f();
        ms += double(t.nsecsElapsed()) / 1e6;
    }
};

QString unitKey(int lines) {
    return bench::rootSql(QStringLiteral("SELECT unit_uuid FROM unit WHERE unit_nama = 'BenchSed Unit %1'").arg(lines))
        .value(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    ConnParams p = Tdm::builtInParams();
    p.host = QStringLiteral("127.0.0.1");
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    if (!p.port || qEnvironmentVariableIsEmpty("FARVESTA_DB_DIR")) {
        fprintf(stderr, "set FARVESTA_DB_DIR and FARVESTA_DB_PORT\n");
        return 2;
    }
    msg::setHandler([](msg::Kind, const QString& text) {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        exit(1);
        return false;
    });
    bench::ensureDataSet(QStringLiteral("sediaan"),
                         QStringLiteral("SET @n = 100000;\n") + bench::dataFile(QStringLiteral("sediaan")) +
                             QStringLiteral("SET @lines = 10000;\n") + bench::dataFile(QStringLiteral("picker_unit")) +
                             QStringLiteral("SET @lines = 1000000;\n") + bench::dataFile(QStringLiteral("picker_unit")));
    const QString unit10k = unitKey(10000);
    const QString unit1m = unitKey(1000000);
    if (unit10k.isEmpty() || unit1m.isEmpty()) bench::fail("data set", "the picker units are missing");

    auto timed = std::make_unique<TimedDriver>();
    TimedDriver* driver = timed.get();
    Tdm data(std::move(timed), p);
    TfMain main;

    // 1. The sediaan list: bare fetch, floor and screen take turns, so that they see the same machine.
    const QByteArray call = "CALL `sediaan_tampildata`('" + kKeyword.toUtf8() + "') ";
    const QByteArray floor = bench::makeFloor(p, QStringLiteral("sediaan"), call);
    const QByteArray nothing = "CALL `sediaan_tampildata`('tidak ada sama sekali') ";
    std::vector<double> bare, flo, screen, none;
    TfmSediaan list;
    const qint64 rssBefore = bench::residentBytes();
    list.edKeyword->setText(kKeyword);
    bench::Fetch fetched;
    for (int i = 0; i < runs; ++i) {
        fetched = bench::bareFetch(p, call);
        bare.push_back(fetched.ms);
        flo.push_back(bench::bareFetch(p, floor).ms);
        none.push_back(bench::bareFetch(p, nothing).ms);
        QElapsedTimer t;
        t.start();
        list.btFilterClick();
        screen.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (fetched.rows != 100000 || list.sgData->rowCount() != 100001)
        bench::fail("sediaan list", "expected 100000 records");
    const double f = median(flo);
    printf("sediaan list, %lld records x 25 columns (%.1f MB), medians of %d runs:\n", fetched.rows,
           double(fetched.bytes) / 1e6, runs);
    bench::printRatio("floor: plain select of the same bytes", f, f);
    bench::printRatio("bare Connector/C fetch of the procedure (target 2)", median(bare), f);
    bench::printRatio("screen: filter to last column sized", median(screen), f);
    printf("  screen over bare fetch %.2f; a search that matches nothing %.1f ms\n", median(screen) / median(bare),
           median(none));

    // The client's own part, at 10,000 and 100,000 records in the same run: the screen's filter less the time
    // spent in the driver (connect, call, fetch into the result, close) is the fill of the grid and the sizing
    // of its 13 auto-sized columns.
    for (const QString& keyword : {QStringLiteral("BenchSed 00"), kKeyword}) {
        std::vector<double> fetch, client;
        list.edKeyword->setText(keyword);
        for (int i = 0; i < runs; ++i) {
            driver->ms = 0;
            QElapsedTimer t;
            t.start();
            list.btFilterClick();
            const double all = double(t.nsecsElapsed()) / 1e6;
            fetch.push_back(driver->ms);
            client.push_back(all - driver->ms);
        }
        const int rows = list.sgData->rowCount() - 1;
        const double ff = median(fetch), fc = median(client);
        printf("  %6d records: fetch %.1f ms, fill and sizing %.1f ms (%.2f us a record, %.1f %% of the fetch)\n",
               rows, ff, fc, fc * 1000 / rows, 100 * fc / ff);
    }

    // What the process holds after the list: the grid's store against the growth of the resident memory since
    // before the first list (the shared query has let go of its copy).
    printf("  resident memory: %.1f MB before the first list, %.1f MB after; the grid holds %.1f MB\n",
           double(rssBefore) / 1e6, double(bench::residentBytes()) / 1e6,
           double(list.sgData->gridModel()->memoryBytes()) / 1e6);
#ifdef __GLIBC__
    malloc_trim(0);
    printf("  after the C library returned its free heap to the system: %.1f MB\n",
           double(bench::residentBytes()) / 1e6);
#endif

    // 2. The stock picker's server time: the units' calls and their floors alternate on one open connection.
    auto pick = [](const QString& unit) {
        return "CALL `pilihSediaan_unit_Now`('" + unit.toUtf8() + "', '') ";
    };
    const QByteArray floor10k = bench::makeFloor(p, QStringLiteral("picker_10k"), pick(unit10k));
    const QByteArray floor1m = bench::makeFloor(p, QStringLiteral("picker_1m"), pick(unit1m));
    const int calls = std::max(runs * 30, 100);
    std::vector<double> v10k, v1m, f10k, f1m;
    MYSQL* m = bench::connectApp(p);
    bench::Fetch r10k, r1m;
    for (int i = 0; i < calls + 20; ++i) {  // the first 20 warm up
        r10k = bench::fetchOn(m, pick(unit10k));
        const double a = bench::fetchOn(m, floor10k).ms;
        r1m = bench::fetchOn(m, pick(unit1m));
        const double b = bench::fetchOn(m, floor1m).ms;
        if (i < 20) continue;
        v10k.push_back(r10k.ms), f10k.push_back(a), v1m.push_back(r1m.ms), f1m.push_back(b);
    }
    mysql_close(m);
    const double t10k = median(v10k), t1m = median(v1m);
    printf("stock picker server time, %lld batches on hand, medians of %d calls:\n", r10k.rows, calls);
    bench::printRatio("history of 10,000 lines: floor", median(f10k), median(f10k));
    bench::printRatio("history of 10,000 lines: procedure (target 1.2)", t10k, median(f10k));
    bench::printRatio("history of 1,000,000 lines: floor", median(f1m), median(f1m));
    bench::printRatio("history of 1,000,000 lines: procedure (target 1.2)", t1m, median(f1m));
    printf("  1,000,000 over 10,000 lines: %.2f (target 1.2)\n", t1m / t10k);
    return 0;
}
