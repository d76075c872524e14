/*
 * Builds one world of records per test run on the private server, through a single root script
 * tagged with the prefix and a random number, and keeps it in the global w. It also provides
 * helpers that run the client's own statement for a procedure through the MariaDB driver, using a
 * fresh data module for each call. The document and catalogue helpers create a record with one
 * procedure, then list and filter for the exact number or name. They return the key, or empty
 * unless exactly one row matches. make must run before any helper that reads w.
 */
#include "serverkit.h"

#include <QDate>
#include <QRandomGenerator>
#include <QtTest>
#include <stdexcept>

#include "app/catalogue.h"
#include "server/mariadb_driver.h"
#include "server/statement.h"
#include "server/tdm.h"
#include "testkit.h"
#include "transactions/kinds.h"

World w;

void World::make(const QString& prefix) {
    // The bounds give a seven-digit number, so prefix "t" yields a tag such as "t4821937".
    tag = prefix + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
    // One multi-statement script; its final SELECT returns the eleven keys in the order that the
    // assignments below read them.
    const QStringList out = rootSql(
        "SET NAMES utf8mb4; SET @t = " + sqlString(tag) +
        ";"
        "SET @role = UUID(); INSERT INTO role (role_uuid, role_nama, role_admin) VALUES (@role, CONCAT('Peran ', @t), "
        "'1');"
        "SET @g = UUID(); INSERT INTO unit VALUES (@g, CONCAT('Gudang ', @t), 'i');"
        "SET @p = UUID(); INSERT INTO unit VALUES (@p, CONCAT('Puskesmas ', @t), 'e');"
        "SET @a = UUID(); SET @nip = LEFT(CONCAT('7', REPLACE(UUID(), '-', '')), 18);"
        "INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, user_role_uuid, user_unit_uuid) "
        "VALUES (@a, @nip, CONCAT('Admin ', @t), LOWER(HEX(RANDOM_BYTES(16))), 'h', @role, @g);"
        "SET @jt = UUID(); INSERT INTO jenis VALUES (@jt, CONCAT('Tablet ', @t));"
        "SET @s = UUID(); INSERT INTO satuan VALUES (@s, CONCAT('Strip ', @t));"
        "SET @d = UUID(); INSERT INTO sumberdana VALUES (@d, CONCAT('APBD ', @t));"
        "SET @pbf = UUID(); INSERT INTO pbf (pbf_uuid, pbf_nama) VALUES (@pbf, CONCAT('PBF ', @t));"
        "SET @pr = UUID(); INSERT INTO principal (prcp_uuid, prcp_nama) VALUES (@pr, CONCAT('Pabrik ', @t));"
        "SET @pg = UUID(); INSERT INTO program VALUES (@pg, CONCAT('Program ', @t));"
        "SELECT @g, @p, @a, @nip, @jt, @s, @d, @pbf, @pr, @pg, @role;");
    // Only the first row is read. Any field count other than eleven aborts the whole run and
    // prints what the script returned.
    const QStringList v = out.value(0).split(u'\t');
    if (v.size() != 11) qFatal("the test world was not made: %s", qPrintable(out.join('\n')));
    unit = v[0];
    partner = v[1];
    adminUser = v[2];
    // admin holds the session key that calls send as var_admin; adminUser keeps the user's own
    // key.
    admin = sessionFor(v[2]);
    adminNip = v[3];
    jenis = v[4];
    satuan = v[5];
    dana = v[6];
    pbf = v[7];
    prcp = v[8];
    program = v[9];
    role = v[10];
}

QString World::fresh(const QString& what) {
    // serial grows with each call, so names differ within a run: tag "t1234567" gives "Obat
    // t1234567-1", then "Obat t1234567-2".
    return what + " " + tag + "-" + QString::number(++serial);
}

// Two nine-digit numbers joined give an eighteen-digit text.
QString World::freshNip() {
    return QString::number(QRandomGenerator::global()->bounded(100000000, 999999999)) +
           QString::number(QRandomGenerator::global()->bounded(100000000, 999999999));
}

QString statementOf(const QString& proc, const Values& values) { return statementFor(proc, values.keys()); }

QList<Row> call(const QString& proc, const Values& v) {
    const QString text = statementOf(proc, v);
    // No matching client statement throws here instead of running an empty text.
    if (text.isEmpty())
        throw std::runtime_error(("no client statement calls " + proc + " with these values").toStdString());
    // Each call opens its own data module and connection, so calls share no query state.
    Tdm data(std::make_unique<MariaDbDriver>(), testServerParams());
    data.fdx.setActive(true);
    Query& q = data.fdsq1;
    q.setText(text);
    // Only the statement's placeholders are bound; a placeholder missing from v gets a default
    // QString.
    for (const QString& name : placeholderNames(text)) {
        q.paramByName(name) = v.value(name);
    }
    q.open();
    QList<Row> rows;
    const ResultSet& rs = q.result();
    // Every result column is copied by name as a string, so each Row holds all columns of its row.
    for (q.first(); !q.eof(); q.next()) {
        Row r;
        for (const QByteArray& c : rs.columns())
            r.insert(QString::fromUtf8(c), q.fieldByName(QString::fromUtf8(c)).asString());
        rows << r;
    }
    data.fdx.setActive(false);
    return rows;
}

QList<Row> withValue(const QList<Row>& rows, const QString& column, const QString& value) {
    QList<Row> out;
    for (const Row& r : rows)
        if (r.value(column) == value) out << r;
    return out;
}

// Reads w.admin, w.unit, w.jenis and w.satuan, so it needs make to have run.
Values masterDefaults() {
    return {
        {"var_admin", w.admin},    {"var_jenis", "i"},     {"var_alamat", ""},          {"var_telefon", ""},
        {"var_email", ""},         {"var_keterangan", ""}, {"var_pass", "Password1"},   {"var_aktif", "1"},
        {"var_jabatan", ""},       {"var_unit", w.unit},   {"var_jenis_uuid", w.jenis}, {"var_satuan_uuid", w.satuan},
        {"var_dosis", "1"},        {"var_generik", "0"},   {"var_program", "0"},        {"var_program_uuid", ""},
        {"var_ketersediaan", "0"}, {"var_narkotika", "0"}, {"var_psikotropika", "0"},   {"var_prioritas", "0"},
        {"var_klasifikasi", "0"},  {"var_nusp", ""}};
}

QString today() {
    return QDate::currentDate().toString("yyyy-MM-dd") + " 01:01:01";
}

Values documentValues(const DocKind& k, const QString& no, const QString& note) {
    // A ReturKeluar document goes to the world's PBF; every other kind goes to the partner unit.
    // var_unit_tujuan becomes "-" when the counterpart is a funding source.
    const QString partner = k.id == DocKindId::ReturKeluar ? w.pbf : w.partner;
    return {{"var_jenis", k.code},
            {"var_unit", w.unit},
            {"var_unit_tujuan", k.counterpart.fundingSource ? "-" : partner},
            {"var_unittujuan", partner},
            {"var_sumberdana", w.dana},
            {"var_tanggal", today()},
            {"var_no", no},
            {"var_keterangan", note},
            {"var_admin", w.admin}};
}

QList<Row> documents(const DocKind& k, const QString& no, const QString& note) {
    // Empty date bounds and the status list "0,1,2,3" leave only the number and note texts to
    // filter on.
    return call(k.listProc, {{"var_unit", w.unit},
                             {"var_nosbbk", no},
                             {"var_keterangan", note},
                             {"var_dstart", ""},
                             {"var_dend", ""},
                             {"var_status_trans", "0,1,2,3"}});
}

QString newDocument(const DocKind& k, const QString& no) {
    call(k.createProc, documentValues(k, no, "Catatan"));
    // The listing uses an empty note, then keeps exact number matches; zero or several matches
    // give an empty key.
    const QList<Row> made = withValue(documents(k, no, ""), "trans_no", no);
    return made.size() == 1 ? made[0].value("trans_uuid") : QString();
}

Values lineValues(const QString& doc, const QString& sediaan, const QString& batch) {
    return {{"var_trans_uuid", doc},         {"var_sed_uuid", sediaan},
            {"var_sumberdana", ""},          {"var_pbf_uuid", w.pbf},
            {"var_prcp_uuid", w.prcp},       {"var_sed_qty", "5"},
            {"var_sed_batch", batch},        {"var_sed_ed", QDate::currentDate().addYears(2).toString("yyyy-MM-dd")},
            {"var_sed_hargasatuan", "1000"}, {"var_atribusi", "0"},
            {"var_admin", w.admin}};
}

QString newSediaan(const QString& name, const QString& jenis, const QString& program) {
    Values v = masterDefaults();
    v["var_nama"] = name;
    v["var_jenis_uuid"] = jenis;
    // The programme flag is set only when a programme key is given; otherwise the defaults "0" and
    // "" stay.
    if (!program.isEmpty()) {
        v["var_program"] = "1";
        v["var_program_uuid"] = program;
    }
    call("sediaan_tambah", v);
    // The keyword search may return similar names, so only the exact name counts.
    const QList<Row> made = withValue(call("sediaan_tampildata", {{"var_keyword", name}}), "sed_nama", name);
    return made.size() == 1 ? made[0].value("sed_uuid") : QString();
}
