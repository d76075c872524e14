// The stock reports on a large data set:
//  1. "Kartu Stok": the server time (call and fetch) of the stock card of one sediaan over one month, for a
//     unit whose history of that sediaan holds 10,000 lines and for one whose history holds 1,000,000; the
//     month itself is the same 1,000 lines in both, 10 of them of that sediaan (target: the larger at most
//     1.2 times the smaller);
//  2. "Mutasi Persediaan" of that month for the same two units (target: at most 1.5 times);
//  3. "Stok per Batch" of a unit with 100,000 batches on hand: the report screen from the click to the
//     filled grid, against the bare fetch of the same call through the data module.
// The data is made on first use (a few minutes for the million lines) and kept, marked "BenchLap".
//   FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... build/bench/bench_reports [runs]
#include "benchkit.h"

using namespace bench;
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/tfmain.h"
#include "reports/laporan.h"
#include "server/mariadb_driver.h"
#include "server/query.h"
#include "server/tdm.h"
#include "services/operation.h"
#include "services/session.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace {

// The catalogue: the card's sediaan and 99 others; returns the card's sediaan.
QString makeCatalogue() {
    const QStringList found = rootSql("SELECT sediaan_uuid FROM sediaan WHERE sediaan_nama = 'BenchLap Kartu'");
    if (!found.isEmpty()) return found.first();
    return rootSql(R"(SET NAMES utf8mb4;
SET @j = UUID(); INSERT INTO jenis VALUES (@j, 'BenchLap Jenis');
SET @s = UUID(); INSERT INTO satuan VALUES (@s, 'BenchLap Satuan');
SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, 'BenchLap Dana');
INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid, sediaan_dosis, sediaan_komposisi)
SELECT UUID(), IF(seq = 1, 'BenchLap Kartu', CONCAT('BenchLap Obat ', LPAD(seq, 3, '0'))), @j, @s, 1, ''
  FROM seq_1_to_100;
SELECT sediaan_uuid FROM sediaan WHERE sediaan_nama = 'BenchLap Kartu';)")
        .last();
}

// A unit whose history of the card's sediaan holds `history` lines (documents of 100 lines, an hour apart,
// from 2020), then the same month of November 2026 as every such unit: 10 documents of 100 lines of the
// 100 sediaan. Its balance table holds what the approved lines left.
QString makeHistoryUnit(int history) {
    const QString name = QStringLiteral("BenchLap Unit %1").arg(history);
    const QStringList found = rootSql("SELECT unit_uuid FROM unit WHERE unit_nama = '" + name + "'");
    if (!found.isEmpty()) return found.first();
    QString sql = R"(SET NAMES utf8mb4;
SET @u = UUID(); INSERT INTO unit VALUES (@u, '%NAME%', 'e');
SELECT dana_uuid INTO @d FROM sumberdana WHERE dana_nama = 'BenchLap Dana';
SELECT sediaan_uuid INTO @k FROM sediaan WHERE sediaan_nama = 'BenchLap Kartu';
CREATE TEMPORARY TABLE bs (rn INT PRIMARY KEY, sed CHAR(36));
INSERT INTO bs SELECT ROW_NUMBER() OVER (ORDER BY sediaan_nama), sediaan_uuid FROM sediaan
 WHERE sediaan_nama LIKE 'BenchLap %';
CREATE TEMPORARY TABLE bd (rn INT PRIMARY KEY, doc CHAR(36), tgl DATETIME);
INSERT INTO bd SELECT seq, UUID(), '2020-01-01' + INTERVAL seq HOUR FROM seq_1_to_%DOCS%;
INSERT INTO bd SELECT 100000 + seq, UUID(), '2026-11-01' + INTERVAL seq DAY FROM seq_1_to_10;
INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_sumberdana, trans_tanggal, trans_no,
  trans_keterangan, trans_status, trans_dibuat, trans_dibuat_oleh, trans_diubah, trans_diubah_oleh)
SELECT doc, 'pengadaan', @u, @d, tgl, CONCAT('BENCHLAP/', rn), 'bench', '2', NOW(3), 'bench', NOW(3), 'bench' FROM bd;
INSERT INTO trans_detail (transd_uuid, transd_trans_uuid, transd_sediaan, transd_sumberdana, transd_batch,
  transd_expired, transd_qty, transd_hargasatuan, transd_atribusi, transd_nilai_atribusi, transd_hargaperolehan,
  transd_dibuat, transd_dibuat_oleh, transd_diubah, transd_diubah_oleh)
SELECT UUID(), d.doc, IF(d.rn > 100000, b.sed, @k), @d, CONCAT('BL', s.seq), '2029-06-30', 1, 1000, 0, 0, 1000,
       NOW(6), 'bench', NOW(3), 'bench'
  FROM bd d JOIN seq_1_to_100 s JOIN bs b ON b.rn = s.seq;
INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,
  stok_jumlah, stok_diubah)
SELECT UUID(), @u, d.transd_sediaan, d.transd_batch, d.transd_expired, d.transd_sumberdana, d.transd_hargaperolehan,
       SUM(d.transd_qty), NOW(3)
  FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid
 WHERE m.trans_unit = @u
 GROUP BY d.transd_sediaan, d.transd_batch, d.transd_expired, d.transd_sumberdana, d.transd_hargaperolehan;
ANALYZE TABLE stok, trans_master, trans_detail;
SELECT @u;)";
    sql.replace("%NAME%", name).replace("%DOCS%", QString::number(history / 100));
    return rootSql(sql).last();
}

// A unit with 100,000 batches on hand (1,000 of each of the 100 sediaan).
QString makeBatchUnit() {
    const QStringList found = rootSql("SELECT unit_uuid FROM unit WHERE unit_nama = 'BenchLap Gudang 100000'");
    if (!found.isEmpty()) return found.first();
    return rootSql(R"(SET NAMES utf8mb4;
SET @u = UUID(); INSERT INTO unit VALUES (@u, 'BenchLap Gudang 100000', 'e');
SELECT dana_uuid INTO @d FROM sumberdana WHERE dana_nama = 'BenchLap Dana';
INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,
  stok_jumlah, stok_diubah)
SELECT UUID(), @u, s.sediaan_uuid, CONCAT('BB', LPAD(q.seq, 4, '0')), '2026-01-01' + INTERVAL q.seq DAY, @d,
       100 + q.seq, q.seq, NOW(3)
  FROM sediaan s JOIN seq_1_to_1000 q WHERE s.sediaan_nama LIKE 'BenchLap %';
ANALYZE TABLE stok;
SELECT @u;)")
        .last();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    const ConnParams p = benchServer();
    const QString sediaan = makeCatalogue();
    const QString unit10k = makeHistoryUnit(10000);
    const QString unit1m = makeHistoryUnit(1000000);
    const QString unitBatches = makeBatchUnit();

    Tdm data(std::make_unique<MariaDbDriver>(), p);
    TfMain main;

    // 1 and 2: server times, the two units' calls alternating on one open connection.
    const int calls = std::max(runs * 10, 50);
    auto timeCall = [&](const QString& text, std::initializer_list<std::pair<QString, QString>> params, int* rows) {
        Query& q = data.fdsq1;
        QElapsedTimer t;
        t.start();
        op::prepare(q, text, params);
        q.open();
        *rows = q.recordCount();
        return double(t.nsecsElapsed()) / 1e6;
    };
    const QString card = reportSpecs()[size_t(ReportId::KartuStok)].statement();
    const QString mutasi = reportSpecs()[size_t(ReportId::Mutasi)].statement();
    auto cardOf = [&](const QString& unit, int* rows) {
        return timeCall(card,
                        {{"var_unit", unit},
                         {"var_sediaan", sediaan},
                         {"var_batch", ""},
                         {"var_dstart", "2026-11-01"},
                         {"var_dend", "2026-11-30"}},
                        rows);
    };
    auto mutasiOf = [&](const QString& unit, int* rows) {
        return timeCall(mutasi, {{"var_unit", unit}, {"var_dstart", "2026-11-01"}, {"var_dend", "2026-11-30"}}, rows);
    };
    data.fdx.setActive(true);
    int c10k = 0, c1m = 0, m10k = 0, m1m = 0;
    for (int i = 0; i < 5; ++i) cardOf(unit1m, &c1m), cardOf(unit10k, &c10k), mutasiOf(unit1m, &m1m), mutasiOf(unit10k, &m10k);
    std::vector<double> vc10k, vc1m, vm10k, vm1m;
    for (int i = 0; i < calls; ++i) {
        vc10k.push_back(cardOf(unit10k, &c10k));
        vc1m.push_back(cardOf(unit1m, &c1m));
        vm10k.push_back(mutasiOf(unit10k, &m10k));
        vm1m.push_back(mutasiOf(unit1m, &m1m));
    }
    data.fdx.setActive(false);
    printf(
        "stock card server time, median of %d calls each: history of 10,000 lines %.3f ms (%d rows), "
        "1,000,000 lines %.3f ms (%d rows), ratio %.2f (target 1.2)\n",
        calls, median(vc10k), c10k, median(vc1m), c1m, median(vc1m) / median(vc10k));
    printf(
        "movement report server time, median of %d calls each: history of 10,000 lines %.3f ms (%d rows), "
        "1,000,000 lines %.3f ms (%d rows), ratio %.2f (target 1.5)\n",
        calls, median(vm10k), m10k, median(vm1m), m1m, median(vm1m) / median(vm10k));

    // 3. Stok per Batch of 100,000 batches: the screen against the bare fetch.
    session().user_unit = unitBatches;
    TfrLaporan screen;
    const QString batch = reportSpecs()[size_t(ReportId::StokBatch)].statement();
    const BareAndScreen r = bareAgainstScreen(runs, batch,
                                              {{"var_unit", unitBatches},
                                               {"var_keyword", ""},
                                               {"var_jenis", ""},
                                               {"var_sumberdana", ""},
                                               {"var_program", ""},
                                               {"var_status_ed", ""},
                                               {"var_hari", clock_seam::now().date().toString(Qt::ISODate)}},
                                              [&] { screen.btTampilkanClick(); });
    if (r.rows != 100000 || screen.sgData->rowCount() != 100001) {
        fprintf(stderr, "expected 100000 batches, got %d\n", r.rows);
        return 1;
    }
    printf("stock per batch, %d batches, median of %d: bare fetch %.1f ms, screen to filled grid %.1f ms, ratio %.2f\n",
           r.rows, runs, r.bare, r.screen, r.screen / r.bare);
    return 0;
}
