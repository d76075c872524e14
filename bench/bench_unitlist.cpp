// The unit list with 100,000 records from the real server, held against its floor (a plain select of a
// precomputed copy of the same bytes, bench/benchkit.h), all in one run:
//  1. the bare Connector/C fetch of `unit_tampildata` (target: at most 1.5 times the floor), and the screen
//     from the start of the filter (`TfmUnit::btFilterClick`) to the last column sized;
//  2. the memory the filled grid holds against the UTF-8 size of the result (target: at most 3 times).
// The data set "units" (bench/data/units.sql: 100,000 units named "BenchUnit ...") is made as root on first
// use (a few seconds) and kept.
//   FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... build/bench/bench_unitlist [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <vector>

#include "benchkit.h"
#include "masters/masters.h"
#include "server/mariadb_driver.h"
#include "server/tdm.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

using bench::median;

namespace {

const char* const kKeyword = "BenchUnit ";
constexpr int kUnits = 100000;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    ConnParams p = Tdm::builtInParams();
    p.host = QStringLiteral("127.0.0.1");
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    if (!p.port || qEnvironmentVariable("FARVESTA_DB_DIR").isEmpty()) {
        fprintf(stderr, "set FARVESTA_DB_DIR and FARVESTA_DB_PORT\n");
        return 2;
    }
    bench::ensureDataSet(QStringLiteral("units"),
                         QStringLiteral("SET @n = %1;\n").arg(kUnits) + bench::dataFile(QStringLiteral("units")));
    msg::setHandler([](msg::Kind, const QString& text) {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        exit(1);
        return false;
    });

    Tdm data(std::make_unique<MariaDbDriver>(), p);
    TfmUnit screen;
    screen.edKeyword->setText(QString::fromLatin1(kKeyword));

    const QByteArray call = QByteArray("CALL `unit_tampildata`('") + kKeyword + "') ";
    const QByteArray floor = bench::makeFloor(p, QStringLiteral("units"), call);
    std::vector<double> viaScreen, bare, flo;
    bench::Fetch fetched;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        screen.btFilterClick();
        viaScreen.push_back(double(t.nsecsElapsed()) / 1e6);
        fetched = bench::bareFetch(p, call);
        bare.push_back(fetched.ms);
        flo.push_back(bench::bareFetch(p, floor).ms);
    }
    if (fetched.rows != kUnits) bench::fail("unit list", "not 100,000 rows");
    const qint64 resultBytes = fetched.bytes;
    const StringGrid* g = screen.sgData;
    if (g->rowCount() != kUnits + 1) {
        fprintf(stderr, "the grid has %d rows\n", g->rowCount());
        return 1;
    }
    const double a = median(viaScreen), b = median(bare), f = median(flo);
    const qsizetype gridBytes = g->gridModel()->memoryBytes();
    printf("unit list, %d records, medians of %d runs:\n", kUnits, runs);
    bench::printRatio("floor: plain select of the same bytes", f, f);
    bench::printRatio("bare Connector/C fetch of the procedure (target 1.5)", b, f);
    bench::printRatio("screen: filter to last column sized", a, f);
    printf("  screen over bare fetch %.2f\n", a / b);
    printf("grid holds %.2f MB for a result of %.2f MB (UTF-8), ratio %.2f; columns 2 and 3 are %d and %d px\n",
           double(gridBytes) / 1e6, double(resultBytes) / 1e6, double(gridBytes) / double(resultBytes), g->colWidth(2),
           g->colWidth(3));
    return 0;
}
