// "Detail" of a procurement document with 2,000 lines, from the click to the line list's filled and sized
// grid (the header read and the line list, each its own connection, then the grid fill and the auto-sizing
// of 14 columns), against the bare fetch of the same two calls on the C API. Prints the medians.
//   FARVESTA_DB_PORT=31108 build/bench/bench_detail [iterations]
// The document ("BENCH/DETAIL/2000", warehouse, demo login) is made through the procedures on the first run
// and found again afterwards.
#include "benchkit.h"
#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/tfmain.h"
#include "server/mariadb_driver.h"
#include "server/query.h"
#include "server/tdm.h"
#include "transactions/lines.h"
#include "transactions/translist.h"
#include "widgets/dateedit.h"
#include "widgets/stringgrid.h"

namespace {

// Each data line of the document is added by its own call in benchDocument, and main checks that
// the grid shows exactly this many rows.
constexpr int kLines = 2000;
// The document number used to filter the list and to match rows exactly, so that another document
// whose number contains it is never taken.
const QString kNumber = QStringLiteral("BENCH/DETAIL/2000");

// One call through the data module, opened or executed; the first column of every row when opened.
QList<QStringList> call(Tdm& data, const QString& text, const QList<QPair<QString, QString>>& params, bool open,
                        const QStringList& columns = {}) {
    // Deactivating first means every call starts on a fresh connection, even when the previous one
    // was left open, as the Detail screen opens one per call.
    data.fdx.setActive(false);
    data.fdx.setActive(true);
    Query& q = data.fdsq1;
    q.close();
    q.setText(text);
    // Values are bound by name after setText, on the query whose text holds those placeholders.
    for (const auto& [n, v] : params) q.paramByName(n) = v;
    QList<QStringList> rows;
    if (open) {
        q.open();
        // With an empty column list each row is still appended, as an empty QStringList, so the
        // result counts rows even when no field is read.
        for (q.first(); !q.eof(); q.next()) {
            QStringList r;
            for (const QString& c : columns) r << q.fieldByName(c).asString();
            rows << r;
        }
    } else {
        // Calls that return no rows are executed instead of opened, and the returned list stays
        // empty.
        q.execSql();
    }
    // Closes the connection after each call, so the next call connects again.
    data.fdx.setActive(false);
    return rows;
}

// The document's key, made with its lines when it does not exist yet.
QString benchDocument(Tdm& data, TfMain& m) {
    // Both searches for the document use this listing procedure and the same filter.
    const QString list = QStringLiteral(
        "CALL `pengadaan_master_tampildata`(:var_unit, :var_nosbbk, :var_keterangan, :var_dstart, :var_dend, "
        ":var_status_trans) ");
    // The wide date range and all four statuses make the document show up whatever its date or
    // status.
    const QList<QPair<QString, QString>> filter{{"var_unit", m.user_unit},  {"var_nosbbk", kNumber},
                                                {"var_keterangan", ""},     {"var_dstart", "2000-01-01"},
                                                {"var_dend", "2100-01-01"}, {"var_status_trans", "0,1,2,3"}};
    // Reuses a document from an earlier run and skips making 2,000 lines again.
    auto found = call(data, list, filter, true, {"trans_uuid", "trans_no"});
    for (const QStringList& r : found)
        if (r[1] == kNumber) return r[0];

    // The first source of funds listed; QList::value yields an empty string when the list is
    // empty.
    const QString dana =
        call(data, "CALL `sumberdana_tampildata`(:var_a) ", {{"var_a", ""}}, true, {"dana_uuid"}).value(0).value(0);
    call(data,
         "CALL `pengadaan_master_tambah`(:var_jenis, :var_unit, :var_unit_tujuan, :var_sumberdana, :var_tanggal, "
         ":var_no, :var_keterangan, :var_admin) ",
         {{"var_jenis", "pengadaan"},
          {"var_unit", m.user_unit},
          {"var_unit_tujuan", "-"},
          {"var_sumberdana", dana},
          {"var_tanggal", "2026-01-15 01:01:01"},
          {"var_no", kNumber},
          {"var_keterangan", "Dokumen uji kecepatan"},
          {"var_admin", m.user_uuid}},
         false);
    QString key;
    // Lists again to learn the key the server gave the new document; key stays empty when it is
    // not found.
    for (const QStringList& r : call(data, list, filter, true, {"trans_uuid", "trans_no"}))
        if (r[1] == kNumber) key = r[0];
    // Choices for the lines, each read once; a line takes entry i modulo the list's size.
    const auto sediaan = call(data, "CALL `pilihSediaan`(:var_a) ", {{"var_a", ""}}, true, {"sed_uuid"});
    const auto pbf = call(data, "CALL `pilihPBF`(:var_a) ", {{"var_a", ""}}, true, {"pbf_uuid"});
    const auto prcp = call(data, "CALL `pilihPrincipal`(:var_a) ", {{"var_a", ""}}, true, {"prcp_uuid"});
    fprintf(stderr, "making %d lines...\n", kLines);
    // Worked example for i = 5: quantity 6, batch "BN-00005", unit price "285.5" (100 + 185),
    // atribusi 5.
    for (int i = 0; i < kLines; ++i) {
        call(data, linesql::kTambah,
             {{"var_trans_uuid", key},
              {"var_sed_uuid", sediaan[i % sediaan.size()][0]},
              {"var_sumberdana", ""},
              {"var_pbf_uuid", pbf[i % pbf.size()][0]},
              {"var_prcp_uuid", prcp[i % prcp.size()][0]},
              {"var_sed_qty", QString::number(1 + i % 997)},
              {"var_sed_batch", QStringLiteral("BN-%1").arg(i, 5, 10, QChar(u'0'))},
              {"var_sed_ed", "2029-06-30"},
              {"var_sed_hargasatuan", QString::number(100 + (i * 37) % 250000) + ".5"},
              {"var_atribusi", QString::number(i % 15)},
              {"var_admin", m.user_uuid}},
             false);
    }
    return key;
}

// The same two calls on the bare C API: connect, call, fetch every row, close; twice.
double bareFetch(const ConnParams& p, const QByteArray& key) {
    // Converted before the timer starts, so the conversion is not measured.
    const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pass = p.password.toUtf8(),
                     db = p.database.toUtf8();
    // The measured time includes connecting, as the data module's path does.
    QElapsedTimer t;
    t.start();
    size_t bytes = 0;
    // Each statement gets its own connect and close, matching the two connections the Detail
    // screen makes.
    for (const QByteArray& sql :
         {"CALL pengadaan_master_ambildata('" + key + "')", "CALL pengadaan_detail_tampildata('" + key + "', '')"}) {
        MYSQL* m = mysql_init(nullptr);
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(), db.constData(),
                                unsigned(p.port), nullptr, CLIENT_MULTI_RESULTS)) {
            fprintf(stderr, "%s\n", mysql_error(m));
            exit(1);
        }
        mysql_real_query(m, sql.constData(), sql.size());
        do {
            // mysql_store_result buffers the whole result on the client, the way a full fetch
            // does.
            if (MYSQL_RES* r = mysql_store_result(m)) {
                const unsigned n = mysql_num_fields(r);
                while (MYSQL_ROW row = mysql_fetch_row(r)) {
                    const unsigned long* len = mysql_fetch_lengths(r);
                    // Null fields add no bytes; the total exists only for the check below.
                    for (unsigned c = 0; c < n; ++c) bytes += row[c] ? len[c] : 0;
                }
                mysql_free_result(r);
            }
        } while (mysql_next_result(m) == 0);
        mysql_close(m);
    }
    // A fetch that returned no data exits rather than being timed as a result.
    if (bytes == 0) exit(1);
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so the screens run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 30;
    ConnParams p = Tdm::builtInParams();
    p.port = qEnvironmentVariableIntValue("FARVESTA_DB_PORT");
    if (!p.port) {
        fprintf(stderr, "set FARVESTA_DB_PORT\n");
        return 2;
    }
    Tdm data(std::make_unique<MariaDbDriver>(), p);
    TfMain main;
    const auto login = call(data, TfMain::kLoginCek, {{"var_user", "198503122010012003"}, {"var_pass", "Farmasi#2024"}},
                            true, {"user_uuid", "user_unit"});
    if (login.isEmpty()) {
        fprintf(stderr, "demo login failed\n");
        return 1;
    }
    // benchDocument uses the logged-in user's key and unit.
    main.user_uuid = login[0][0];
    main.user_unit = login[0][1];
    const QString key = benchDocument(data, main);

    // Nothing is shown: the modal showing of the line list ends the measurement.
    desktop::setOverride(QRect(0, 0, 1920, 1080));
    // Messages go to stderr instead of a dialog, so none of them stops the run.
    msg::setHandler([](msg::Kind, const QString& text) {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        return false;
    });
    // Shared with the modal handler and restarted before each click, so shownAt is the time from
    // click to shown grid.
    QElapsedTimer t;
    double shownAt = 0;
    int rows = 0, widthSum = 0;
    // Runs in place of the line list's modal display: it records the time, the row count and the
    // total column width, then returns Rejected so the click returns at once.
    modal::setHandler([&](QDialog* d) {
        shownAt = double(t.nsecsElapsed()) / 1e6;
        StringGrid* g = qobject_cast<TransDetail*>(d)->sgData;
        // Subtracts the grid's first row, the header, as in the other benchmarks where 100,001
        // grid rows hold 100,000 records.
        rows = g->rowCount() - 1;
        widthSum = 0;
        // The summed width shows the columns were really auto-sized.
        for (int c = 0; c < g->colCount(); ++c) widthSum += g->colWidth(c);
        return int(QDialog::Rejected);
    });
    TftPengadaan list;
    list.setStartingValues(QStringLiteral("01/01/2000"));
    list.edSBBK->setText(kNumber);
    list.esdAkhir->setDate(QDate(2100, 1, 1));
    list.btFilterClick();
    // Row 1 is the first data row below the header.
    list.sgData->setRow(1);
    if (list.selectedKey() != key) {
        fprintf(stderr, "document not listed\n");
        return 1;
    }

    // The same two calls through the data module, without a screen: what the grid adds is the difference.
    auto moduleFetch = [&] {
        QElapsedTimer m;
        m.start();
        // Opened without columns: only the call and the fetch are timed.
        call(data, linesql::detailHeaderRead(docKind(DocKindId::Pengadaan)), {{"var_uuid", key}}, true);
        call(data, linesql::list(docKind(DocKindId::Pengadaan)), {{"var_trans", key}, {"var_nama", ""}}, true);
        return double(m.nsecsElapsed()) / 1e6;
    };
    std::vector<double> detail, module, bare;
    for (int i = 0; i < n; ++i) {
        t.restart();
        list.btDetail->click();
        // shownAt was set by the modal handler during the click.
        detail.push_back(shownAt);
        module.push_back(moduleFetch());
        bare.push_back(bareFetch(p, key.toUtf8()));
    }
    // rows comes from the last iteration's grid.
    if (rows != kLines) {
        fprintf(stderr, "the line list shows %d lines, not %d\n", rows, kLines);
        return 1;
    }
    const double a = median(detail), mo = median(module), b = median(bare);
    printf(
        "%d lines, %d iterations: Detail to a sized grid %.1f ms, the same calls through the data module %.1f ms, "
        "bare fetch %.1f ms, ratio %.2f (grid width %d px)\n",
        rows, n, a, mo, b, a / b, widthSum);
    return 0;
}
