// The sediaan catalogue and the stock picker on a large data set:
//  1. the sediaan list with 100,000 records (25 columns), from the start of its filter to the last column
//     sized, against the bare fetch of the same result through the data module (target: at most 1.5 times);
//  2. the stock picker's server time (the call and the fetch of `pilihSediaan_unit_Now`) for a unit whose
//     document history holds 10,000 lines and for one whose history holds 1,000,000 (target: the larger at
//     most 1.2 times the smaller). Both units hold the same stock on hand: 300 batches, plus the used-up
//     batches that such a history leaves behind (one per 100 lines).
// The data is made on first use (about two minutes for the million lines) and kept, marked "Bench"; the
// tables' statistics are refreshed after the bulk load, as the server does on its own after large changes.
//   FARVESTA_DB_DIR=... FARVESTA_DB_PORT=... build/bench/bench_sediaan [runs]
#include "benchkit.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "services/operation.h"
#include "app/tfmain.h"
#include "lookups/pilihsediaan.h"
#include "masters/sediaan.h"
#include "server/mariadb_driver.h"
#include "server/tdm.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace {

const QString kKeyword = QStringLiteral("BenchSed ");

void makeCatalogue() {
    if (rootSql("SELECT COUNT(*) FROM sediaan WHERE sediaan_nama LIKE 'BenchSed %'").value(0) == "100000") return;
    fprintf(stderr, "making 100,000 sediaan ...\n");
    rootSql(R"(SET NAMES utf8mb4;
SET @j = UUID(); INSERT INTO jenis VALUES (@j, 'Bench Jenis');
SET @s = UUID(); INSERT INTO satuan VALUES (@s, 'Bench Satuan');
SET @p = UUID(); INSERT INTO program VALUES (@p, 'Bench Program');
SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, 'Bench Dana');
INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, sediaan_satuan_uuid, sediaan_dosis, sediaan_nusp,
                     sediaan_generik, sediaan_program, sediaan_program_uuid, sediaan_ketersediaan, sediaan_narkotika,
                     sediaan_psikotropika, sediaan_prioritas, sediaan_klasifikasi, sediaan_komposisi)
SELECT UUID(), CONCAT('BenchSed ', LPAD(seq, 6, '0'), ' Tablet Salut Selaput ', seq % 1000, ' mg'), @j, @s,
       1 + seq % 100, IF(seq % 5 = 0, '', CONCAT('NUSP-', seq)), seq % 2, IF(seq % 7 = 0, '1', '0'),
       IF(seq % 7 = 0, @p, NULL), IF(seq % 3 = 0, '1', '0'), IF(seq % 11 = 0, '1', '0'), IF(seq % 13 = 0, '1', '0'),
       seq % 3, (seq + 1) % 3, CONCAT('Komposisi ', seq, ' mg zat aktif per tablet')
  FROM seq_1_to_100000;
ANALYZE TABLE sediaan;)");
}

// A unit with 300 batches on hand, `lines` approved lines of history in documents of 1000 lines, and one
// used-up batch per 100 lines. Returns the unit's key.
QString makeUnit(int lines) {
    const QString name = QStringLiteral("Bench Unit %1").arg(lines);
    const QStringList found = rootSql("SELECT unit_uuid FROM unit WHERE unit_nama = '" + name + "'");
    if (!found.isEmpty()) return found.first();
    fprintf(stderr, "making %s ...\n", qPrintable(name));
    const QString docs = QString::number(lines / 1000), dead = QString::number(lines / 100);
    QString sql = R"(SET NAMES utf8mb4;
SELECT dana_uuid INTO @d FROM sumberdana WHERE dana_nama = 'Bench Dana';
SET @u = UUID(); INSERT INTO unit VALUES (@u, '%NAME%', 'e');
CREATE TEMPORARY TABLE bs (rn INT PRIMARY KEY, sed CHAR(36));
INSERT INTO bs SELECT rn, sediaan_uuid FROM (SELECT ROW_NUMBER() OVER (ORDER BY sediaan_nama) AS rn, sediaan_uuid
  FROM sediaan WHERE sediaan_nama LIKE 'BenchSed %') x WHERE rn <= 300;
INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,
                  stok_jumlah, stok_diubah)
SELECT UUID(), @u, sed, CONCAT('BL', rn), '2028-06-30', @d, 1000 + rn, 50 + rn, NOW(3) FROM bs;
INSERT INTO stok (stok_uuid, stok_unit, stok_sediaan, stok_batch, stok_expired, stok_sumberdana, stok_harga,
                  stok_jumlah, stok_diubah)
SELECT UUID(), @u, b.sed, CONCAT('BD', s.seq), '2025-06-30', @d, 900, 0, NOW(3)
  FROM seq_1_to_%DEAD% s JOIN bs b ON b.rn = 1 + s.seq % 300;
CREATE TEMPORARY TABLE bk (rn INT PRIMARY KEY AUTO_INCREMENT, stok CHAR(36), sed CHAR(36), batch VARCHAR(100),
                           ed DATE, harga DECIMAL(19,2));
INSERT INTO bk (stok, sed, batch, ed, harga)
SELECT stok_uuid, stok_sediaan, stok_batch, stok_expired, stok_harga FROM stok WHERE stok_unit = @u;
SELECT COUNT(*) INTO @nk FROM bk;
CREATE TEMPORARY TABLE bd (rn INT PRIMARY KEY, doc CHAR(36));
INSERT INTO bd SELECT seq, UUID() FROM seq_1_to_%DOCS%;
INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_sumberdana, trans_tanggal, trans_no,
                          trans_keterangan, trans_status, trans_dibuat, trans_dibuat_oleh, trans_diubah,
                          trans_diubah_oleh)
SELECT doc, 'pengadaan', @u, @d, '2024-01-01' + INTERVAL rn HOUR, CONCAT('BENCH/', rn), 'bench', '2', NOW(3),
       'bench', NOW(3), 'bench' FROM bd;
INSERT INTO trans_detail (transd_uuid, transd_trans_uuid, transd_sediaan, transd_sumberdana, transd_stok,
                          transd_batch, transd_expired, transd_qty, transd_hargasatuan, transd_atribusi,
                          transd_nilai_atribusi, transd_hargaperolehan, transd_dibuat, transd_dibuat_oleh,
                          transd_diubah, transd_diubah_oleh)
SELECT UUID(), d.doc, k.sed, @d, k.stok, k.batch, k.ed, 1, k.harga, 0, 0, k.harga, NOW(6), 'bench', NOW(3), 'bench'
  FROM bd d JOIN seq_1_to_1000 s JOIN bk k ON k.rn = 1 + (d.rn * 1000 + s.seq) % @nk;
ANALYZE TABLE stok, trans_master, trans_detail;
SELECT @u;)";
    sql.replace("%NAME%", name).replace("%DEAD%", dead).replace("%DOCS%", docs);
    return rootSql(sql).last();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    const ConnParams p = benchServer();
    makeCatalogue();
    const QString unit10k = makeUnit(10000);
    const QString unit1m = makeUnit(1000000);

    Tdm data(std::make_unique<MariaDbDriver>(), p);
    TfMain main;

    // 1. The sediaan list.
    const QString search = QStringLiteral("CALL `sediaan_tampildata`(:var_keyword) ");
    TfmSediaan list;
    list.edKeyword->setText(kKeyword);
    const BareAndScreen r =
        bareAgainstScreen(runs, search, {{QStringLiteral("var_keyword"), kKeyword}}, [&] { list.btFilterClick(); });
    const int rows = r.rows;
    if (rows != 100000 || list.sgData->rowCount() != 100001) {
        fprintf(stderr, "expected 100000 records, got %d\n", rows);
        return 1;
    }
    const double b = r.bare, s = r.screen;
    printf(
        "sediaan list, %d records x 25 columns, median of %d: bare fetch %.1f ms, filter to last column sized "
        "%.1f ms, ratio %.2f (target 1.5)\n",
        rows, runs, b, s, s / b);

    // 2. The stock picker's server time: the two units' calls alternate, so that both see the same state of the
    // machine, on one open connection.
    const int calls = std::max(runs * 30, 100);
    std::vector<double> v10k, v1m;
    int n10k = 0, n1m = 0;
    auto timeCall = [&](const QString& unit, int* found) {
        Query& q = data.fdsq1;
        QElapsedTimer t;
        t.start();
        op::prepare(q, TfPilihSediaan::kStockCall,
                    {{QStringLiteral("var_unit"), unit}, {QStringLiteral("var_a"), QString()}});
        q.open();
        *found = q.recordCount();
        return double(t.nsecsElapsed()) / 1e6;
    };
    data.fdx.setActive(true);
    for (int i = 0; i < 20; ++i) timeCall(unit1m, &n1m), timeCall(unit10k, &n10k);  // warm-up
    for (int i = 0; i < calls; ++i) {
        v10k.push_back(timeCall(unit10k, &n10k));
        v1m.push_back(timeCall(unit1m, &n1m));
    }
    data.fdx.setActive(false);
    const double t10k = median(v10k), t1m = median(v1m);
    printf(
        "stock picker server time, median of %d calls each: history of 10,000 lines %.3f ms (%d rows), "
        "1,000,000 lines %.3f ms (%d rows), ratio %.2f (target 1.2)\n",
        calls, t10k, n10k, t1m, n1m, t1m / t10k);
    return 0;
}
