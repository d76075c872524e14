// The unit list with 100,000 records from the real server:
//  1. time from the start of the filter (`TfmUnit::btFilterClick`) to the last column sized, against a bare
//     Connector/C loop that connects, calls the same procedure with the same keyword, fetches every row and
//     closes (target: at most 1.5 times);
//  2. the memory the filled grid holds against the UTF-8 size of the result (target: at most 3 times).
// The units are made as root on first use (a few seconds) and kept, named "Bench Unit ...".
//   FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... build/bench/bench_unitlist [runs]
#include "benchkit.h"
#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "masters/masters.h"
#include "server/mariadb_driver.h"
#include "server/tdm.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace {

const char* const kKeyword = "Bench Unit ";
constexpr int kUnits = 100000;

// Names of believable and varied lengths, both kinds.
void makeUnits() {
    if (rootSql("SELECT COUNT(*) FROM unit WHERE unit_nama LIKE 'Bench Unit %'").value(0) == QString::number(kUnits))
        return;
    fprintf(stderr, "making %d units ...\n", kUnits);
    rootSql(QStringLiteral(R"(SET NAMES utf8mb4;
DELETE FROM unit WHERE unit_nama LIKE 'Bench Unit %';
INSERT INTO unit (unit_uuid, unit_nama, unit_jenis)
SELECT UUID(),
       CONCAT('Bench Unit ', LPAD(seq, 6, '0'), ' ',
              ELT(1 + seq % 6, 'Puskesmas', 'Puskesmas Pembantu', 'Klinik Pratama', 'Apotek',
                  'Rumah Sakit Umum Daerah', 'Gudang Farmasi'),
              ' Kecamatan ', ELT(1 + seq % 7, 'Coblong', 'Sukajadi', 'Cibeunying Kidul', 'Bojongloa Kaler',
                                  'Andir', 'Kiaracondong', 'Ujungberung'),
              REPEAT(' Blok C', seq % 4)),
       IF(seq % 3 = 0, 'e', 'i')
  FROM seq_1_to_%1;
ANALYZE TABLE unit;)")
                .arg(kUnits));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    const ConnParams p = benchServer();
    makeUnits();

    Tdm data(std::make_unique<MariaDbDriver>(), p);
    TfmUnit screen;
    screen.edKeyword->setText(QString::fromLatin1(kKeyword));

    const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pass = p.password.toUtf8(),
                     db = p.database.toUtf8();
    const QByteArray call = QByteArray("CALL `unit_tampildata`('") + kKeyword + "') ";
    std::vector<double> viaScreen, bare;
    qint64 resultBytes = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        screen.btFilterClick();
        viaScreen.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        MYSQL* m = mysql_init(nullptr);
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(), db.constData(),
                                unsigned(p.port), nullptr, CLIENT_MULTI_RESULTS)) {
            fprintf(stderr, "%s\n", mysql_error(m));
            return 1;
        }
        if (mysql_real_query(m, call.constData(), call.size()) != 0) {
            fprintf(stderr, "%s\n", mysql_error(m));
            return 1;
        }
        qint64 bytes = 0;
        int rows = 0;
        do {
            if (MYSQL_RES* r = mysql_store_result(m)) {
                const unsigned cols = mysql_num_fields(r);
                while (mysql_fetch_row(r)) {
                    const unsigned long* len = mysql_fetch_lengths(r);
                    for (unsigned c = 0; c < cols; ++c) bytes += qint64(len[c]);
                    ++rows;
                }
                mysql_free_result(r);
            }
        } while (mysql_next_result(m) == 0);
        mysql_close(m);
        bare.push_back(double(t.nsecsElapsed()) / 1e6);
        resultBytes = bytes;
        if (rows != kUnits) {
            fprintf(stderr, "expected %d rows, fetched %d\n", kUnits, rows);
            return 1;
        }
    }
    const StringGrid* g = screen.sgData;
    if (g->rowCount() != kUnits + 1) {
        fprintf(stderr, "the grid has %d rows\n", g->rowCount());
        return 1;
    }
    const double a = median(viaScreen), b = median(bare);
    const qsizetype gridBytes = g->gridModel()->memoryBytes();
    printf(
        "unit list, %d records, %d runs: bare Connector/C %.1f ms, filter to last column sized %.1f ms, ratio %.2f\n",
        kUnits, runs, b, a, a / b);
    printf("grid holds %.2f MB for a result of %.2f MB (UTF-8), ratio %.2f; columns 2 and 3 are %d and %d px\n",
           double(gridBytes) / 1e6, double(resultBytes) / 1e6, double(gridBytes) / double(resultBytes), g->colWidth(2),
           g->colWidth(3));
    return 0;
}
