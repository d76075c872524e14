// The stock reports against the real reference server, called as the program calls them: the stock card
// closes on the balance table's figure (on the demo data and after a random series of approvals and
// reversals), every movement row adds up, a unit sees only its own stock, and texts with quotes and
// non-ASCII characters are found and come back byte for byte. One whole flow runs through the screen.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "reports/laporan.h"
#include "server/mariadb_driver.h"
#include "server/query.h"
#include "server/resultset.h"
#include "services/operation.h"
#include "transactions/cetak.h"
#include "transactions/kinds.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

namespace {

using RealEnv = ServerEnv;

using Row = QHash<QString, QString>;
using Params = std::initializer_list<std::pair<QString, QString>>;

QString lit(const QString& v) {
    QString s = v;
    s.replace("\\", "\\\\").replace("'", "''");
    return "'" + s + "'";
}

// Runs one statement through the program's data path; every row with every column by name.
QList<Row> call(const QString& text, Params params) {
    QList<Row> out;
    op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, text, params);
        q.open();
        const ResultSet& rs = q.result();
        for (int r = 0; r < rs.rowCount(); ++r) {
            Row row;
            for (int c = 0; c < rs.columnCount(); ++c) {
                const QString name = QString::fromUtf8(rs.columns()[c]);
                row[name] = q.fieldByName(name).asString();
            }
            out << row;
            q.next();
        }
    });
    return out;
}

QString statementOf(ReportId id) {
    return reportSpecs()[size_t(id)].statement();
}

QList<Row> stokBatch(const QString& unit, const QString& keyword, const QString& state = {}) {
    return call(statementOf(ReportId::StokBatch), {{"var_unit", unit},
                                                   {"var_keyword", keyword},
                                                   {"var_jenis", ""},
                                                   {"var_sumberdana", ""},
                                                   {"var_program", ""},
                                                   {"var_status_ed", state},
                                                   {"var_hari", QDate::currentDate().toString(Qt::ISODate)}});
}
QList<Row> kartu(const QString& unit, const QString& sediaan, const QString& batch, const QString& from,
                 const QString& to) {
    return call(statementOf(ReportId::KartuStok), {{"var_unit", unit},
                                                   {"var_sediaan", sediaan},
                                                   {"var_batch", batch},
                                                   {"var_dstart", from},
                                                   {"var_dend", to}});
}
QList<Row> mutasi(const QString& unit, const QString& from, const QString& to) {
    return call(statementOf(ReportId::Mutasi), {{"var_unit", unit}, {"var_dstart", from}, {"var_dend", to}});
}

qint64 n(const Row& r, const char* column) {
    return r.value(QString::fromLatin1(column)).toLongLong();
}
qint64 cents(const Row& r, const char* column) {
    return centsOf(r.value(QString::fromLatin1(column)));
}

// The balance table's figure of a unit's sediaan (one batch code, or every batch).
qint64 balance(const QString& unit, const QString& sediaan, const QString& batch = {}) {
    QString sql = "SELECT IFNULL(SUM(stok_jumlah), 0) FROM stok WHERE stok_unit = " + lit(unit) +
                  " AND stok_sediaan = " + lit(sediaan);
    if (!batch.isEmpty()) sql += " AND stok_batch = CONVERT(" + lit(batch) + " USING utf8mb4) COLLATE utf8mb4_nopad_bin";
    return rootSql("SET NAMES utf8mb4; " + sql).value(0).toLongLong();
}

// The balance table's figure of a unit's sediaan over every batch.
qint64 balanceOfSediaan(const QString& unit, const QString& sediaan) {
    return balance(unit, sediaan);
}

// What the approved documents moved before a day, counted straight from the lines.
qint64 movedBefore(const QString& unit, const QString& sediaan, const QString& day) {
    return rootSql("SELECT IFNULL(SUM(IF(m.trans_kode IN ('alokasi_keluar', 'retur_keluar'), -1, 1) * d.transd_qty), 0) "
                   "FROM trans_detail d JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid "
                   "WHERE m.trans_status = '2' AND m.trans_unit = " +
                   lit(unit) + " AND d.transd_sediaan = " + lit(sediaan) + " AND m.trans_tanggal < " + lit(day))
        .value(0)
        .toLongLong();
}

// A stock card's rows add up: the opening first, each line its predecessor plus in less out, the closing
// the last line's balance with the period's in and out. Returns the closing balance.
qint64 checkCard(const QList<Row>& rows) {
    if (rows.size() < 2) {
        QTest::qFail("a stock card has an opening and a closing row", __FILE__, __LINE__);
        return -1;
    }
    qint64 running = n(rows.first(), "saldo"), in = 0, out = 0;
    [&] {
        QCOMPARE(rows.first().value("baris"), QString("awal"));
        QCOMPARE(rows.last().value("baris"), QString("akhir"));
        for (int i = 1; i + 1 < rows.size(); ++i) {
            QCOMPARE(rows[i].value("baris"), QString("baris"));
            running += n(rows[i], "masuk") - n(rows[i], "keluar");
            in += n(rows[i], "masuk");
            out += n(rows[i], "keluar");
            QCOMPARE(n(rows[i], "saldo"), running);
        }
        QCOMPARE(n(rows.last(), "saldo"), running);
        QCOMPARE(n(rows.last(), "masuk"), in);
        QCOMPARE(n(rows.last(), "keluar"), out);
    }();
    return running;
}

// Every movement row: opening + in - out = closing, in quantity and in rupiah.
void checkMutasi(const QList<Row>& rows) {
    for (const Row& r : rows) {
        const qint64 in = n(r, "stok_awal") + n(r, "pengadaan") + n(r, "alokasi_masuk") + n(r, "retur_masuk");
        const qint64 out = n(r, "alokasi_keluar") + n(r, "retur_keluar");
        QVERIFY2(n(r, "awal") + in - out == n(r, "akhir"), qPrintable(r.value("sediaan_nama")));
        QVERIFY2(cents(r, "awal_rp") + cents(r, "masuk_rp") - cents(r, "keluar_rp") == cents(r, "akhir_rp"),
                 qPrintable(r.value("sediaan_nama")));
    }
}

struct Fixture {
    QString tag, gudang, pkm, sesiGudang, sesiPkm, obat, obatNama, dana, pbf;
    QStringList docs;  // the warehouse's documents, in draft at first
};
Fixture fx;

// A batch code with a quote, a backslash and characters outside ASCII.
const QString kBatchAneh = QStringLiteral("B'2\\ Ä–✓");

// Adds a draft document with lines (batch, expiry as SQL, quantity, acquisition value); returns its key.
QString addDoc(const QString& kode, const QString& unit, const QString& day, const QString& no,
               const QList<std::tuple<QString, QString, int, QString>>& lines) {
    const QString lawanUnit = (kode == "retur_masuk" || kode == "alokasi_keluar") ? lit(fx.pkm) : "NULL";
    const QString pbf = kode == "retur_keluar" ? lit(fx.pbf) : "NULL";
    const QString dana = (kode == "stok_awal" || kode == "pengadaan" || kode == "alokasi_masuk") ? lit(fx.dana) : "NULL";
    QString sql = "SET NAMES utf8mb4; SET @m = UUID();"
                  "INSERT INTO trans_master (trans_uuid, trans_kode, trans_unit, trans_unit_tujuan, trans_pbf, "
                  "trans_sumberdana, trans_tanggal, trans_no, trans_keterangan, trans_status, trans_dibuat, "
                  "trans_dibuat_oleh, trans_diubah, trans_diubah_oleh) VALUES (@m, " +
                  lit(kode) + ", " + lit(unit) + ", " + lawanUnit + ", " + pbf + ", " + dana + ", " + lit(day) + ", " +
                  lit(no) + ", '', '0', NOW(3), 'test', NOW(3), 'test');";
    int i = 0;
    for (const auto& [batch, expired, qty, harga] : lines) {
        sql += "INSERT INTO trans_detail (transd_trans_uuid, transd_sediaan, transd_pbf, transd_sumberdana, transd_batch, "
               "transd_expired, transd_qty, transd_hargasatuan, transd_atribusi, transd_nilai_atribusi, "
               "transd_hargaperolehan, transd_dibuat, transd_dibuat_oleh, transd_diubah, transd_diubah_oleh) VALUES (@m, " +
               lit(fx.obat) + ", " + lit(fx.pbf) + ", " + lit(fx.dana) + ", " + lit(batch) + ", " + expired + ", " +
               QString::number(qty) + ", " + harga + ", 0, 0, " + harga + ", NOW(6) + INTERVAL " + QString::number(i++) +
               " MICROSECOND, 'test', NOW(3), 'test');";
    }
    return rootSql(sql + "SELECT @m;").value(0);
}

void makeFixture() {
    fx.tag = QStringLiteral("Lp%1x").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
    fx.obatNama = "Obat \"Kuat\" O'Neil – Ärzte ✓ " + fx.tag;
    const QStringList v =
        rootSql("SET NAMES utf8mb4; SET @t = " + lit(fx.tag) +
                ";"
                "SET @role = UUID(); INSERT INTO role (role_uuid, role_nama) VALUES (@role, CONCAT('Peran ', @t));"
                "SET @g = UUID(); INSERT INTO unit VALUES (@g, CONCAT('Gudang ', @t), 'i');"
                "SET @p = UUID(); INSERT INTO unit VALUES (@p, CONCAT('Puskesmas ', @t), 'e');"
                "SET @a = UUID(); INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, "
                "user_role_uuid, user_unit_uuid) VALUES (@a, LEFT(CONCAT('7', REPLACE(UUID(), '-', '')), 18), "
                "CONCAT('A ', @t), LOWER(HEX(RANDOM_BYTES(16))), 'h', @role, @g);"
                "SET @b = UUID(); INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, "
                "user_role_uuid, user_unit_uuid) VALUES (@b, LEFT(CONCAT('8', REPLACE(UUID(), '-', '')), 18), "
                "CONCAT('B ', @t), LOWER(HEX(RANDOM_BYTES(16))), 'h', @role, @p);"
                "SET @j = UUID(); INSERT INTO jenis VALUES (@j, CONCAT('Tablet ', @t));"
                "SET @s = UUID(); INSERT INTO satuan VALUES (@s, CONCAT('Strip ', @t));"
                "SET @o = UUID(); INSERT INTO sediaan (sediaan_uuid, sediaan_nama, sediaan_jenis_uuid, "
                "sediaan_satuan_uuid, sediaan_dosis, sediaan_komposisi) VALUES (@o, " +
                lit(fx.obatNama) +
                ", @j, @s, 1, '');"
                "SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, CONCAT('APBD ', @t));"
                "SET @pbf = UUID(); INSERT INTO pbf (pbf_uuid, pbf_nama) VALUES (@pbf, CONCAT('PBF ', @t));"
                "SELECT @g, @p, @a, @b, @o, @d, @pbf;")
            .value(0)
            .split(u'\t');
    if (v.size() != 7) qFatal("fixture could not be made");
    fx.gudang = v[0];
    fx.pkm = v[1];
    fx.sesiGudang = sessionFor(v[2]);
    fx.sesiPkm = sessionFor(v[3]);
    fx.obat = v[4];
    fx.dana = v[5];
    fx.pbf = v[6];
    const QString later = "'2031-01-31'";
    fx.docs = {
        addDoc("stok_awal", fx.gudang, "2025-01-05 08:00:00", "SA/1",
               {{"B1", later, 100, "1000.00"}, {kBatchAneh, later, 50, "2500.55"},
                {"B3", "CURDATE() - INTERVAL 1 DAY", 7, "10.10"}, {"B4", "CURDATE() + INTERVAL 1 MONTH", 9, "3.00"}}),
        addDoc("pengadaan", fx.gudang, "2025-02-10 09:00:00", "SP/2", {{"B1", later, 40, "1000.00"}}),
        addDoc("alokasi_keluar", fx.gudang, "2025-03-03 10:00:00", "SBBK/3", {{"B1", later, 30, "1000.00"}}),
        addDoc("retur_keluar", fx.gudang, "2025-04-04 11:00:00", "RK/4", {{kBatchAneh, later, 10, "2500.55"}}),
        addDoc("alokasi_masuk", fx.gudang, "2025-05-05 12:00:00", "AM/5", {{"B1", later, 5, "1000.00"}}),
        addDoc("retur_masuk", fx.gudang, "2025-06-06 13:00:00", "RM/6", {{"B1", later, 3, "1000.00"}}),
        addDoc("alokasi_keluar", fx.gudang, "2025-07-07 14:00:00", "SBBK/7", {{kBatchAneh, later, 20, "2500.55"}}),
        addDoc("pengadaan", fx.gudang, "2025-03-03 10:00:00", "SP/8", {{"B1", later, 11, "1000.00"}}),
    };
}

bool setStatus(const QString& doc, const QString& status, const QString& session) {
    return op::run(op::kConnectSistem, [&](Query& q) {
        op::prepare(q, "CALL `trans_master_updatestatus`(:var_uuid, :var_index, :var_admin) ",
                    {{"var_uuid", doc}, {"var_index", status}, {"var_admin", session}});
        q.execSql();
    });
}

// ---- the dashboard ----

QString today() {
    return QDate::currentDate().toString(Qt::ISODate);
}

QList<Row> monitoring(const char* procedure, const QString& unit) {
    const QString name = QString::fromLatin1(procedure);
    const QString text = name == "monitoring_stok_habis" ? "CALL `" + name + "`(:var_unit) "
                                                         : "CALL `" + name + "`(:var_unit, :var_hari) ";
    if (name == "monitoring_stok_habis") return call(text, {{"var_unit", unit}});
    return call(text, {{"var_unit", unit}, {"var_hari", today()}});
}

// Every figure of a unit's dashboard equals what the list or report behind it shows: the waiting documents
// of each kind are the kind's list with the status filter "0,1", the expired and expiring batches the rows
// of "Stok per Batch" in that state, the sediaan out of stock the rows of "Stok Habis", and each month's
// values the totals "Masuk (Rp)" and "Keluar (Rp)" of that month's "Mutasi Persediaan". Returns the figures
// as text for comparisons between calls.
QStringList checkDashboard(const QString& unit, QStringList* mismatches = nullptr) {
    QStringList figures, found;
    // each mismatch is named; without a list to take them, the first fails the test
    auto same = [&](const auto& got, const auto& want, const char* what) {
        if (got == want) return true;
        found << QString::fromLatin1(what) + " of " + unit;
        if (!mismatches) QTest::qFail(qPrintable(found.last()), __FILE__, __LINE__);
        return false;
    };
    [&] {
        const QList<Row> docs = monitoring("monitoring_dokumen", unit);
        if (!same(docs.size(), kDocKindCount, "the number of kinds")) return;
        for (int k = 0; k < kDocKindCount; ++k) {
            const DocKind& kind = docKind(DocKindId(k));
            const Row& r = docs[k];
            same(r.value("kode"), kind.code, "the kind's code");
            const QList<Row> list = call(docsql::list(kind), {{"var_unit", unit},
                                                                {"var_nosbbk", ""},
                                                                {"var_keterangan", ""},
                                                                {"var_dstart", "1900-01-01"},
                                                                {"var_dend", "2999-12-31"},
                                                                {"var_status_trans", "0,1"}});
            same(n(r, "jumlah"), qint64(list.size()), "the waiting documents against the list");
            const QString oldest = rootSql("SELECT IFNULL(DATE_FORMAT(MIN(trans_tanggal), '%Y-%m-%d'), '') FROM "
                                           "trans_master WHERE trans_status IN ('0', '1') AND trans_unit = " +
                                           lit(unit) + " AND trans_kode = " + lit(kind.code))
                                       .value(0);
            same(r.value("tertua_iso"), oldest, "the oldest waiting document");
            if (!oldest.isEmpty())
                same(n(r, "umur_hari"),
                         std::max<qint64>(0, QDate::fromString(oldest, Qt::ISODate).daysTo(QDate::currentDate())), "the oldest's age");
            figures << r.value("kode") + "=" + r.value("jumlah") + "/" + r.value("tertua");
        }
        const QList<Row> ed = monitoring("monitoring_kedaluwarsa", unit);
        if (!same(ed.size(), 2, "the expiry rows")) return;
        for (int i = 0; i < 2; ++i) {
            same(ed[i].value("status_ed"), kExpiryStates[i], "the expiry state");
            const QList<Row> batches = stokBatch(unit, "", kExpiryStates[i]);
            qint64 value = 0, quantity = 0;
            for (const Row& b : batches) {
                value += cents(b, "nilai");
                quantity += n(b, "jumlah");
            }
            same(n(ed[i], "batch"), qint64(batches.size()), "the batches of the expiry state");
            same(n(ed[i], "jumlah"), quantity, "the quantity of the expiry state");
            same(cents(ed[i], "nilai"), value, "the value of the expiry state");
            figures << kExpiryStates[i] + "=" + ed[i].value("batch") + "/" + ed[i].value("nilai");
        }
        const QList<Row> habis = monitoring("monitoring_stok_habis", unit);
        if (!same(habis.size(), 1, "the out-of-stock row")) return;
        const QList<Row> habisList =
            call(reportSpecs()[size_t(ReportId::StokHabis)].statement(), {{"var_unit", unit}, {"var_keyword", ""}});
        same(n(habis[0], "jumlah"), qint64(habisList.size()), "the sediaan out of stock against their report");
        for (const Row& h : habisList) {
            same(balanceOfSediaan(unit, h.value("sediaan_uuid")), 0, "an out-of-stock sediaan's balance");
            // out of stock since the unit's last approved document that moved it (there is one)
            same(h.value("habis_sejak").isEmpty(), false, "habis_sejak filled");
            same(h.value("habis_sejak"),
                     rootSql("SELECT IFNULL(DATE_FORMAT(MAX(m.trans_tanggal), '%d-%m-%Y'), '') FROM trans_detail d "
                             "JOIN trans_master m ON m.trans_uuid = d.transd_trans_uuid WHERE m.trans_status = '2' "
                             "AND m.trans_unit = " + lit(unit) + " AND d.transd_sediaan = " + lit(h.value("sediaan_uuid")))
                         .value(0), "the day it ran out");
        }
        figures << "habis=" + habis[0].value("jumlah");

        const QList<Row> months = monitoring("monitoring_nilai_bulanan", unit);
        if (!same(months.size(), 12, "the months")) return;
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        for (int i = 0; i < 12; ++i) {
            const QDate m = first.addMonths(i - 11);
            same(months[i].value("bulan"), m.toString(Qt::ISODate), "the month");
            qint64 in = 0, out = 0;
            for (const Row& r : mutasi(unit, m.toString(Qt::ISODate), m.addMonths(1).addDays(-1).toString(Qt::ISODate))) {
                in += cents(r, "masuk_rp");
                out += cents(r, "keluar_rp");
            }
            same(cents(months[i], "masuk"), in, "the month's value received against its movement report");
            same(cents(months[i], "keluar"), out, "the month's value issued against its movement report");
            figures << months[i].value("bulan") + "=" + months[i].value("masuk") + "/" + months[i].value("keluar");
        }
    }();
    if (mismatches) *mismatches = found;
    return figures;
}

}  // namespace

class TestReportsServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { makeFixture(); }

    // On the demo data: for every sediaan and every batch of every unit, the card from the beginning of
    // time opens at 0 and closes on the balance table's figure.
    void stockCardClosesOnTheBalanceOfTheDemoData() {
        RealEnv env;
        const QStringList pairs = rootSql(
            "SELECT DISTINCT stok_unit, stok_sediaan, stok_batch FROM stok JOIN unit ON unit_uuid = stok_unit "
            "WHERE unit_nama NOT REGEXP '[0-9]' ORDER BY 1, 2, 3");  // the demo's units: the tests' carry a number
        QVERIFY(pairs.size() >= 10);
        QSet<QString> whole;
        for (const QString& line : pairs) {
            const QStringList p = line.split(u'\t');
            const QString key = p[0] + p[1];
            if (!whole.contains(key)) {
                whole.insert(key);
                const QList<Row> all = kartu(p[0], p[1], "", "1900-01-01", "2999-12-31");
                QCOMPARE(n(all.first(), "saldo"), 0);
                QCOMPARE(checkCard(all), balance(p[0], p[1]));
            }
            const QList<Row> one = kartu(p[0], p[1], p[2], "1900-01-01", "2999-12-31");
            QCOMPARE(n(one.first(), "saldo"), 0);
            QCOMPARE(checkCard(one), balance(p[0], p[1], p[2]));
        }
        CHECK_NO_PROBLEMS(env.seams);
        QVERIFY(env.seams.messages.isEmpty());
    }

    // A seeded random series of approvals and reversals of the warehouse's documents (some refused for
    // want of stock): after each step the card closes on the balance table, opens on what the lines
    // moved before its start, and every movement row adds up.
    void randomApprovalsAndReversalsKeepTheEqualities() {
        RealEnv env;
        QRandomGenerator rnd(17);
        int approved = 0, refused = 0;
        QHash<QString, bool> on;
        for (int step = 0; step < 30; ++step) {
            const QString doc = fx.docs[int(rnd.bounded(fx.docs.size()))];
            const bool approve = !on.value(doc);
            env.seams.messages.clear();
            if (setStatus(doc, approve ? "2" : (rnd.bounded(2) ? "0" : "3"), fx.sesiGudang)) {
                on[doc] = approve;
                approved += approve;
            } else {
                ++refused;
                QCOMPARE(env.seams.messages.size(), 1);
                QVERIFY2(env.seams.messages[0].text.contains("tidak mencukupi"), qPrintable(env.seams.messages[0].text));
            }
            const QList<Row> all = kartu(fx.gudang, fx.obat, "", "2000-01-01", "2099-12-31");
            QCOMPARE(checkCard(all), balance(fx.gudang, fx.obat));
            QCOMPARE(n(all.first(), "saldo"), 0);
            // the batches' cards add up to the sediaan's
            qint64 openings = 0, closings = 0;
            for (const QString& b : {QStringLiteral("B1"), kBatchAneh, QStringLiteral("B3"), QStringLiteral("B4")}) {
                const QList<Row> k = kartu(fx.gudang, fx.obat, b, "2025-03-03", "2025-06-30");
                openings += n(k.first(), "saldo");
                closings += checkCard(k);
            }
            const QList<Row> period = kartu(fx.gudang, fx.obat, "", "2025-03-03", "2025-06-30");
            QCOMPARE(n(period.first(), "saldo"), movedBefore(fx.gudang, fx.obat, "2025-03-03"));
            const qint64 closing = checkCard(period);
            QCOMPARE(openings, n(period.first(), "saldo"));
            QCOMPARE(closings, closing);
            QCOMPARE(closing, movedBefore(fx.gudang, fx.obat, "2025-07-01"));

            const QList<Row> m = mutasi(fx.gudang, "2025-03-03", "2025-06-30");
            checkMutasi(m);
            const Row* mine = nullptr;
            for (const Row& r : m)
                if (r.value("sediaan_uuid") == fx.obat) mine = &r;
            if (n(period.first(), "saldo") != 0 || period.size() > 2) {
                QVERIFY(mine);
                QCOMPARE(n(*mine, "awal"), n(period.first(), "saldo"));
                QCOMPARE(n(*mine, "akhir"), closing);
                QCOMPARE(mine->value("sediaan_nama"), fx.obatNama);
            } else {
                QVERIFY(!mine);
            }
        }
        QVERIFY(approved >= 5);
        QVERIFY(refused >= 1);
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The stock per batch of one unit holds none of another's, and the stock card of a unit none of the
    // other's lines; texts with quotes and non-ASCII characters find their rows and come back unchanged.
    void aUnitSeesOnlyItsOwnStock() {
        RealEnv env;
        const QString awal = addDoc("stok_awal", fx.pkm, "2025-01-09 08:00:00", "SA/P", {{"P1", "'2032-02-02'", 12, "5.00"}});
        QVERIFY(setStatus(awal, "2", fx.sesiPkm));
        // the warehouse's documents may not be approved from the health centre
        env.seams.messages.clear();
        QVERIFY(!setStatus(fx.docs[0], "1", fx.sesiPkm));
        QCOMPARE(env.seams.messages.size(), 1);
        if (rootSql("SELECT trans_status FROM trans_master WHERE trans_uuid = " + lit(fx.docs[0])).value(0) != "2")
            QVERIFY(setStatus(fx.docs[0], "2", fx.sesiGudang));

        const QString keyword = "\"Kuat\" O'Neil – Ärzte ✓ " + fx.tag;
        QStringList gudang, pkm;
        for (const Row& r : stokBatch(fx.gudang, keyword)) gudang << r.value("stok_batch");
        for (const Row& r : stokBatch(fx.pkm, keyword)) pkm << r.value("stok_batch");
        QCOMPARE(pkm, QStringList{"P1"});
        QVERIFY(!gudang.contains("P1"));
        QVERIFY2(gudang.contains(kBatchAneh), qPrintable(gudang.join(" | ")));
        // first expiry first: the expired batch, then the one expiring next month
        QCOMPARE(gudang.mid(0, 2), (QStringList{"B3", "B4"}));
        // the keyword's characters are literal: a pattern sign finds nothing
        QVERIFY(stokBatch(fx.gudang, fx.tag + "%").isEmpty());
        QVERIFY(stokBatch(fx.gudang, QStringLiteral("Obat _Kuat_ ") + fx.tag).isEmpty());

        // the expiry states and their filter
        QHash<QString, QString> state;
        for (const Row& r : stokBatch(fx.gudang, keyword)) state[r.value("stok_batch")] = r.value("status_ed");
        QCOMPARE(state.value("B3"), QString("Kedaluwarsa"));
        QCOMPARE(state.value("B4"), QString("< 3 bulan"));
        QCOMPARE(state.value("B1"), QString("Aman"));
        QStringList expired;
        for (const Row& r : stokBatch(fx.gudang, keyword, "Kedaluwarsa")) expired << r.value("stok_batch");
        QCOMPARE(expired, QStringList{"B3"});

        // each unit's card holds its own lines only
        const QList<Row> pk = kartu(fx.pkm, fx.obat, "", "2000-01-01", "2099-12-31");
        QCOMPARE(pk.size(), 3);
        QCOMPARE(pk[1].value("trans_no"), QString("SA/P"));
        QCOMPARE(checkCard(pk), 12);
        const QList<Row> gd = kartu(fx.gudang, fx.obat, kBatchAneh, "2000-01-01", "2099-12-31");
        for (int i = 1; i + 1 < gd.size(); ++i) QCOMPARE(gd[i].value("batch"), kBatchAneh);
        QCOMPARE(checkCard(gd), balance(fx.gudang, fx.obat, kBatchAneh));
        QVERIFY(balance(fx.gudang, fx.obat, kBatchAneh) > 0);
        CHECK_NO_PROBLEMS(env.seams);
    }

    void aPeriodThatEndsBeforeItStartsIsRefused_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("reversed") << "2025-03-02" << "2025-03-01"
                                  << "Tanggal akhir laporan tidak boleh sebelum tanggal awal!";
        QTest::newRow("no start") << "" << "2025-03-01" << "Tanggal awal laporan tidak valid!";
        QTest::newRow("no end") << "2025-03-01" << "2025-02-30" << "Tanggal akhir laporan tidak valid!";
    }
    void aPeriodThatEndsBeforeItStartsIsRefused() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        RealEnv env;
        QVERIFY(mutasi(fx.gudang, from, to).isEmpty());
        QVERIFY(kartu(fx.gudang, fx.obat, "", from, to).isEmpty());
        QCOMPARE(env.seams.messages, (QList<Message>{warning(message), warning(message)}));
    }

    // The printed note of a document: its header, its lines and its unit's signing officials, none of
    // another unit's; a unit without an official gets none.
    void printedNoteOfADocument() {
        RealEnv env;
        const QString keluar = fx.docs[6];  // Alokasi Keluar SBBK/7, one line of the odd batch
        cetak::Note n;
        QVERIFY(cetak::read(keluar, n));
        QCOMPARE(n.judul, QString("Surat Bukti Barang Keluar"));
        QCOMPARE(n.nomor, QString("SBBK/7"));
        QCOMPARE(n.tanggal, QString("07-07-2025"));
        QCOMPARE(n.lawanLabel, QString("Unit Tujuan"));
        QCOMPARE(n.lawan, "Puskesmas " + fx.tag);
        QCOMPARE(n.lines.size(), 1);
        QCOMPARE(n.lines[0], (QStringList{fx.obatNama, "Strip " + fx.tag, kBatchAneh, "31-01-2031", "20", "2.500,55",
                                          "50.011,00"}));
        QCOMPARE(n.nilai, QString("50.011,00"));
        QVERIFY(n.officials.isEmpty());
        rootSql("SET NAMES utf8mb4; INSERT INTO specimen (specimen_unit_uuid, specimen_nip, specimen_nama, specimen_jabatan) "
                "VALUES (" + lit(fx.gudang) + ", '198001012005011001', 'Dra. Siti \"Ani\" Ö', 'Kepala Gudang'), (" +
                lit(fx.pkm) + ", '', 'Orang Lain', 'Kepala Puskesmas');");
        QVERIFY(cetak::read(fx.docs[0], n));
        QCOMPARE(n.judul, QString("Berita Acara Penerimaan Barang"));
        QCOMPARE(n.lawanLabel, QString("Sumber Dana"));
        QCOMPARE(n.lawan, "APBD " + fx.tag);
        QCOMPARE(n.lines.size(), 4);
        QCOMPARE(n.officials.size(), 1);
        QCOMPARE(n.officials[0].nama, QString("Dra. Siti \"Ani\" Ö"));
        QCOMPARE(n.officials[0].nip, QString("198001012005011001"));
        QCOMPARE(n.officials[0].jabatan, QString("Kepala Gudang"));
        env.seams.messages.clear();
        QVERIFY(!cetak::read(QStringLiteral("no-such-document"), n));
        QCOMPARE(env.seams.messages, QList<Message>{warning("Data tidak tersedia!")});
    }

    // The whole flow through the screen: the filter typed, one call, the rows of the unit in the grid.
    // On the demo data, for every unit: each figure of the dashboard is what the list or report behind it
    // shows.
    void dashboardFiguresMatchTheReportsOnTheDemo() {
        RealEnv env;
        const QStringList units = rootSql("SELECT unit_uuid FROM unit WHERE unit_nama NOT REGEXP '[0-9]' ORDER BY 1");
        QVERIFY(units.size() >= 3);
        int waiting = 0, habis = 0, moved = 0;
        for (const QString& u : units) {
            // other tests change the demo's documents at the same time: a unit is read again (up to three
            // times) when a figure and its report were read on either side of such a change
            QStringList f, mismatches;
            for (int attempt = 0; attempt < 3; ++attempt) {
                f = checkDashboard(u, &mismatches);
                if (mismatches.isEmpty()) break;
            }
            QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join("; ")));
            for (const QString& x : f) {
                if (x.contains("_") && !x.contains("=0/")) ++waiting;
                if (x.startsWith("habis=") && x != "habis=0") ++habis;
                if (x.startsWith(QString::number(QDate::currentDate().year())) && !x.endsWith("=0.00/0.00")) ++moved;
            }
        }
        // the demo has documents waiting, sediaan out of stock and months with movements
        QVERIFY(waiting > 0);
        QVERIFY(habis > 0);
        QVERIFY(moved > 0);
        CHECK_NO_PROBLEMS(env.seams);
        QVERIFY(env.seams.messages.isEmpty());
    }

    // After changes the figures follow: a procurement of this month approved raises this month's value
    // received by its value and takes it from the waiting ones; an expired and an expiring batch count
    // with their value; the other unit's figures do not move.
    void dashboardFiguresFollowTheChanges() {
        RealEnv env;
        const QStringList pkmBefore = checkDashboard(fx.pkm);
        const QString day = QDate::currentDate().toString(Qt::ISODate) + " 01:01:01";
        const QString doc = addDoc("pengadaan", fx.gudang, day, "SP/M", {{"M1", "'2033-03-03'", 4, "1234.56"},
                                                                         {"M2", "CURDATE()", 2, "0.05"},
                                                                         {"M3", "CURDATE() + INTERVAL 2 MONTH", 1, "7.00"}});
        const QStringList before = checkDashboard(fx.gudang);
        const QList<Row> waitingBefore = monitoring("monitoring_dokumen", fx.gudang);
        const QList<Row> monthsBefore = monitoring("monitoring_nilai_bulanan", fx.gudang);
        const QList<Row> edBefore = monitoring("monitoring_kedaluwarsa", fx.gudang);
        QVERIFY(n(waitingBefore[1], "jumlah") >= 1);
        QVERIFY(setStatus(doc, "2", fx.sesiGudang));
        const QStringList after = checkDashboard(fx.gudang);
        QVERIFY(after != before);
        const QList<Row> waitingAfter = monitoring("monitoring_dokumen", fx.gudang);
        QCOMPARE(n(waitingAfter[1], "jumlah"), n(waitingBefore[1], "jumlah") - 1);
        const QList<Row> monthsAfter = monitoring("monitoring_nilai_bulanan", fx.gudang);
        QCOMPARE(cents(monthsAfter[11], "masuk"), cents(monthsBefore[11], "masuk") + 4 * 123456 + 2 * 5 + 700);
        QCOMPARE(cents(monthsAfter[11], "keluar"), cents(monthsBefore[11], "keluar"));
        // M2 expires today: not yet expired, within 3 months, as M3
        const QList<Row> edAfter = monitoring("monitoring_kedaluwarsa", fx.gudang);
        QCOMPARE(n(edAfter[0], "batch"), n(edBefore[0], "batch"));
        QCOMPARE(n(edAfter[1], "batch"), n(edBefore[1], "batch") + 2);
        QCOMPARE(cents(edAfter[1], "nilai"), cents(edBefore[1], "nilai") + 2 * 5 + 700);
        // back to draft: the figures are as they were
        QVERIFY(setStatus(doc, "0", fx.sesiGudang));
        QCOMPARE(checkDashboard(fx.gudang), before);
        QCOMPARE(checkDashboard(fx.pkm), pkmBefore);
        // a day that is no date is refused
        env.seams.messages.clear();
        QVERIFY(call("CALL `monitoring_dokumen`(:var_unit, :var_hari) ", {{"var_unit", fx.gudang}, {"var_hari", "2026-02-30"}})
                    .isEmpty());
        QCOMPARE(env.seams.messages.size(), 1);
        QCOMPARE(env.seams.messages[0].text, QStringLiteral("Tanggal hari ini tidak valid!"));
        CHECK_NO_PROBLEMS(env.seams);
    }

    void stockPerBatchThroughTheScreen() {
        RealEnv env;
        TfMain& m = *env.main;
        m.user_uuid = fx.sesiGudang;
        m.user_unit = fx.gudang;
        TfrLaporan s(&m);
        s.setStartingValues(QString());
        s.show();
        s.edKeyword->setFocus();
        typeText(s.edKeyword, "O'Neil – Ärzte ✓ " + fx.tag);
        s.btTampilkan->click();
        CHECK_NO_PROBLEMS(env.seams);
        QVERIFY(env.seams.messages.isEmpty());
        const int batchCol = reportSpecs()[0].grid.columnOf("stok_batch");
        const int nameCol = reportSpecs()[0].grid.columnOf("sediaan_nama");
        QStringList batches;
        for (int r = 1; r < s.sgData->rowCount(); ++r) {
            QCOMPARE(s.sgData->cell(nameCol, r), fx.obatNama);
            batches << s.sgData->cell(batchCol, r);
        }
        QVERIFY2(batches.contains(kBatchAneh), qPrintable(batches.join(" | ")));
        QVERIFY(!batches.contains("P1"));
        QCOMPARE(s.lbJumlah->text(), countText(int(batches.size())));
    }
};

QTEST_MAIN(TestReportsServer)
#include "tst_reports_server.moc"
