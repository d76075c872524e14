// One hostile text through every parameter the client sends that carries free text, against the real server:
// saved through its procedure by the data path and read back byte-identical (or refused with a message).
// The parameters come from the client's statement catalogue, so a parameter that the table below does not
// name, as free text or as something else, fails the test.
#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include "app/catalogue.h"
#include "server/errors.h"
#include "server/mariadb_driver.h"
#include "server/statement.h"
#include "serverkit.h"
#include "testkit.h"
#include "transactions/kinds.h"
#include "widgets/textlimit.h"

namespace {

// ---- the hostile value ----------------------------------------------------------------------------------
// Quotes of all three kinds, backslashes, the LIKE wildcards, a tab, two- three- and four-byte characters and a
// trailing blank, filled up to exactly `limit` characters as the server counts them.
QString hostile(int limit) {
    QString v = QString::fromUtf8("'\"`\\' \\\\ %_% \t é中😀 ") + w.fresh("x");
    for (int i = 0; textlimit::characters(v) < limit - 1; ++i) v += i % 2 == 0 ? QString::fromUtf8("ü") : QString::fromUtf8("😀");
    return v + u' ';
}

// ---- the trips ------------------------------------------------------------------------------------------
// A trip saves `value` through `proc` in `param` and returns what the client reads back.
using Trip = std::function<QString(const QString& proc, const QString& param, const QString& value)>;

// A master record saved by its add or change procedure and read back by its list, searched by its name
// (so the list's keyword travels the same value when the name is the hostile one).
Trip master(const QString& list, const QString& keyColumn, const QString& nameColumn,
            const QHash<QString, QString>& columnOf) {
    return [=](const QString& proc, const QString& param, const QString& value) {
        Values v = masterDefaults();
        v["var_nip"] = w.freshNip();
        const QString name = param == "var_nama" ? value : w.fresh("Nama");
        if (proc.endsWith("_ubah", Qt::CaseInsensitive)) {
            const QString first = w.fresh("Awal");
            Values add = v;
            add["var_nama"] = first;
            call(proc.chopped(4) + "tambah", add);
            const QList<Row> made = withValue(call(list, {{"var_keyword", first}, {"var_a", first}}), nameColumn, first);
            if (made.size() != 1) return QStringLiteral("<the record to change was not made>");
            v["var_uuid"] = made[0].value(keyColumn);
        }
        v["var_nama"] = name;
        v[param] = value;
        call(proc, v);
        const QList<Row> back = withValue(call(list, {{"var_keyword", name}, {"var_a", name}}), nameColumn, name);
        return back.size() == 1 ? back[0].value(columnOf.value(param)) : QStringLiteral("<%1 rows>").arg(back.size());
    };
}

const DocKind* kindOf(const QString& proc) {
    for (const DocKind& k : docKinds())
        for (const QString& p : {k.createProc, k.changeProc, k.listProc})
            if (p.compare(proc, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// A document header saved by its kind's create or change procedure, read back by the kind's list filtered by
// the saved number or note.
QString documentTrip(const QString& proc, const QString& param, const QString& value) {
    const DocKind& k = *kindOf(proc);
    const QString no = param == "var_no" ? value : w.fresh("No");
    const QString note = param == "var_keterangan" ? value : w.fresh("Catatan");
    Values v = documentValues(k, no, note);
    if (proc.compare(k.changeProc, Qt::CaseInsensitive) == 0) {
        v["var_uuid"] = newDocument(k, w.fresh("Awal"));
        if (v["var_uuid"].isEmpty()) return "<the document to change was not made>";
    }
    call(proc, v);
    const QList<Row> back = withValue(documents(k, no, note), "trans_no", no);
    return back.size() == 1 ? back[0].value(param == "var_no" ? "trans_no" : "trans_keterangan")
                            : QStringLiteral("<%1 rows>").arg(back.size());
}

// A line's batch saved by the line's add or change procedure, read back by the Pengadaan line list.
QString lineTrip(const QString& proc, const QString& param, const QString& value) {
    const DocKind& k = docKind(DocKindId::Pengadaan);
    const QString doc = newDocument(k, w.fresh("No"));
    const QString sediaan = newSediaan(w.fresh("Sediaan"));
    Values v = lineValues(doc, sediaan, param == "var_sed_batch" ? value : w.fresh("B"));
    if (proc == "transaksi_detail_ubah") {
        call("transaksi_detail_tambah", lineValues(doc, sediaan, w.fresh("Awal")));
        const QList<Row> lines = call(k.lineListProc, {{"var_trans", doc}, {"var_nama", ""}});
        if (lines.size() != 1) return "<the line to change was not made>";
        v["var_transd_uuid"] = lines[0].value("transd_uuid");
    }
    call(proc, v);
    const QList<Row> back = call(k.lineListProc, {{"var_trans", doc}, {"var_nama", ""}});
    return back.size() == 1 ? back[0].value("sed_batch") : QStringLiteral("<%1 rows>").arg(back.size());
}

// A line list filtered by the name of a catalogue item named with the value.
QString lineFilterTrip(const QString& proc, const QString&, const QString& value) {
    const DocKind& k = *[&] {
        for (const DocKind& d : docKinds())
            if (d.lineListProc.compare(proc, Qt::CaseInsensitive) == 0) return &d;
        return &docKind(DocKindId::Pengadaan);
    }();
    const QString doc = newDocument(k, w.fresh("No"));
    const QString sediaan = newSediaan(value);
    rootSql("INSERT INTO trans_detail (transd_uuid, transd_trans_uuid, transd_sediaan, transd_batch, transd_expired, "
            "transd_qty, transd_hargasatuan, transd_atribusi, transd_nilai_atribusi, transd_hargaperolehan, transd_dibuat, "
            "transd_dibuat_oleh, transd_diubah, transd_diubah_oleh) VALUES (UUID(), " +
            sqlString(doc) + ", " + sqlString(sediaan) +
            ", 'B', CURDATE() + INTERVAL 1 YEAR, 1, 1, 0, 0, 1, NOW(6), 'uji', NOW(3), 'uji')");
    const QList<Row> back = call(proc, {{"var_trans", doc}, {"var_nama", value}});
    return back.size() == 1 ? back[0].value("sed_nama") : QStringLiteral("<%1 rows>").arg(back.size());
}

// A lookup that finds a master record named with the value, saved by the master's add procedure.
Trip lookup(const QString& add, const QString& nameColumn, const Values& extra = {}) {
    return [=](const QString& proc, const QString& param, const QString& value) {
        Values v = masterDefaults();
        v.insert(extra);
        v["var_nama"] = value;
        call(add, v);
        Values f{{param, value}, {"var_unit", w.unit}};
        const QList<Row> back = withValue(call(proc, f), nameColumn, value);
        return back.size() == 1 ? back[0].value(nameColumn) : QStringLiteral("<%1 rows>").arg(back.size());
    };
}

// A password saved by `proc` and then given at the login: the login answers with a session only when the
// server holds exactly the bytes typed.
QString passwordTrip(const QString& proc, const QString&, const QString& value) {
    const QString nip = w.freshNip();
    Values v = masterDefaults();
    v["var_nama"] = w.fresh("Pengguna");
    v["var_nip"] = nip;
    v["var_pass"] = proc == "master_user_tambah" || proc == "login_cek" || proc == "master_user_cek_passlama"
                        ? value
                        : QStringLiteral("Password1");
    call("master_user_tambah", v);
    if (proc == "master_user_ubah") {
        const QList<Row> made = withValue(call("user_tampildata", {{"var_keyword", nip}}), "user_nip", nip);
        if (made.size() != 1) return QStringLiteral("<the user to change was not made>");
        v["var_uuid"] = made[0].value("user_uuid");
        v["var_pass"] = value;
        call(proc, v);
    } else if (proc == "master_user_update_pass") {
        const QList<Row> s = call("login_cek", {{"var_user", nip}, {"var_pass", "Password1"}});
        if (s.size() != 1) return QStringLiteral("<no session>");
        call("master_user_cek_passlama", {{"var_uuid", s[0].value("user_uuid")}, {"var_pass", "Password1"}});
        call(proc, {{"var_user", s[0].value("user_uuid")}, {"var_pass", value}});
    } else if (proc == "master_user_cek_passlama") {
        const QList<Row> s = call("login_cek", {{"var_user", nip}, {"var_pass", value}});
        if (s.size() != 1) return QStringLiteral("<no session>");
        return call(proc, {{"var_uuid", s[0].value("user_uuid")}, {"var_pass", value}}).size() == 1
                   ? value
                   : QStringLiteral("<the old password was not confirmed>");
    }
    return call("login_cek", {{"var_user", nip}, {"var_pass", value}}).size() == 1 ? value
                                                                                   : QStringLiteral("<no login>");
}

// Approved stock of a catalogue item whose kind, funding source, programme, name or batch is the value; the
// report filtered by it finds that row.
QString stockTrip(const QString& proc, const QString& param, const QString& value) {
    const bool byName = param == "var_keyword", byKind = param == "var_jenis", byFund = param == "var_sumberdana",
               byProgram = param == "var_program", byBatch = param == "var_batch";
    QString jenis = w.jenis, dana = w.dana, program = w.program;
    auto made = [&](const QString& add, const QString& list, const QString& col, const QString& key, const QString& n) {
        Values v = masterDefaults();
        v["var_nama"] = n;
        call(add, v);
        return withValue(call(list, {{"var_keyword", n}, {"var_a", n}}), col, n).value(0).value(key);
    };
    if (byKind) jenis = made("master_jenis_tambah", "jenis_tampildata", "jenis_nama", "jenis_uuid", value);
    if (byFund) dana = made("master_Sumberdana_tambah", "sumberdana_tampildata", "dana_nama", "dana_uuid", value);
    if (byProgram) program = made("master_Program_tambah", "program_tampildata", "program_nama", "program_uuid", value);
    const QString sediaanName = byName ? value : w.fresh("Stok");
    const QString sediaan = newSediaan(sediaanName, jenis, program);
    const DocKind& k = docKind(DocKindId::Pengadaan);
    Values dv = documentValues(k, w.fresh("No"), "Catatan");
    dv["var_sumberdana"] = dana;
    call(k.createProc, dv);
    const QString doc = withValue(documents(k, dv["var_no"], ""), "trans_no", dv["var_no"]).value(0).value("trans_uuid");
    const QString batch = byBatch ? value : w.fresh("B");
    call("transaksi_detail_tambah", lineValues(doc, sediaan, batch));
    call("trans_master_updatestatus", {{"var_uuid", doc}, {"var_index", "2"}, {"var_admin", w.admin}});
    if (proc == "laporan_kartu_stok") {
        const QList<Row> rows = call(proc, {{"var_unit", w.unit}, {"var_sediaan", sediaan}, {"var_batch", value},
                                            {"var_dstart", QDate::currentDate().addDays(-1).toString("yyyy-MM-dd")},
                                            {"var_dend", QDate::currentDate().addDays(1).toString("yyyy-MM-dd")}});
        const QList<Row> lines = withValue(rows, "baris", "baris");
        return lines.size() == 1 ? lines[0].value("batch") : QStringLiteral("<%1 lines>").arg(lines.size());
    }
    if (proc == "laporan_stok_habis") {
        // Out of stock: an approved issue takes the whole receipt.
        const QString out = newDocument(docKind(DocKindId::AlokasiKeluar), w.fresh("Keluar"));
        call("transaksi_detail_tambah", lineValues(out, sediaan, batch));
        call("trans_master_updatestatus", {{"var_uuid", out}, {"var_index", "2"}, {"var_admin", w.admin}});
        const QList<Row> found = withValue(call(proc, {{"var_unit", w.unit}, {"var_keyword", value}}), "sediaan_nama", value);
        return found.size() == 1 ? found[0].value("sediaan_nama") : QStringLiteral("<%1 rows>").arg(found.size());
    }
    Values f{{"var_unit", w.unit}, {"var_keyword", byName ? value : sediaanName}, {"var_jenis", byKind ? value : ""},
             {"var_sumberdana", byFund ? value : ""}, {"var_program", byProgram ? value : ""}, {"var_status_ed", ""},
             {"var_hari", QDate::currentDate().toString("yyyy-MM-dd")}};
    const QList<Row> rows = call(proc, f);
    const QString col = byName ? "sediaan_nama" : byKind ? "jenis_nama" : byFund ? "dana_nama" : "program_nama";
    const QList<Row> found = withValue(rows, col, value);
    return found.size() == 1 ? found[0].value(col) : QStringLiteral("<%1 rows>").arg(found.size());
}

// A NIP holds digits only: the hostile value is refused with the message, and nothing is saved.
Trip refusedWith(const QString& message) {
    return [=](const QString& proc, const QString& param, const QString& value) {
        Values v = masterDefaults();
        v["var_nama"] = w.fresh("Nip");
        v[param] = value;
        if (proc.endsWith("_ubah", Qt::CaseInsensitive)) v["var_uuid"] = "-";
        try {
            call(proc, v);
        } catch (const ServerError& e) {
            const QString count = rootSql("SELECT (SELECT COUNT(*) FROM `user` WHERE user_nama = " + sqlString(v["var_nama"]) +
                                          ") + (SELECT COUNT(*) FROM specimen WHERE specimen_nama = " +
                                          sqlString(v["var_nama"]) + ")")
                                      .value(0);
            return e.message() == message && count == "0" ? value : "<refused: " + e.message() + ", saved: " + count + ">";
        }
        return QStringLiteral("<accepted>");
    };
}

// ---- the table ------------------------------------------------------------------------------------------
// Every free-text parameter the client sends: the procedure (as the client spells it), the parameter, the
// characters its column holds, and its round trip.
struct TextParam {
    QString proc, param;
    int limit;
    Trip trip;
};

const QList<TextParam>& textParams() {
    static const QList<TextParam> table = [] {
        QList<TextParam> t;
        using namespace textlimit;
        struct NameMaster {
            QString add, change, list, key, name;
        };
        const QList<NameMaster> names{
            {"master_unit_tambah", "master_unit_ubah", "unit_tampildata", "unit_uuid", "unit_nama"},
            {"master_jenis_tambah", "master_jenis_ubah", "jenis_tampildata", "jenis_uuid", "jenis_nama"},
            {"master_satuan_tambah", "master_satuan_ubah", "satuan_tampildata", "satuan_uuid", "satuan_nama"},
            {"master_Program_tambah", "master_Program_ubah", "program_tampildata", "program_uuid", "program_nama"},
            {"master_Sumberdana_tambah", "master_Sumberdana_ubah", "sumberdana_tampildata", "dana_uuid", "dana_nama"},
        };
        for (const NameMaster& m : names) {
            const Trip trip = master(m.list, m.key, m.name, {{"var_nama", m.name}});
            t << TextParam{m.add, "var_nama", kName, trip} << TextParam{m.change, "var_nama", kName, trip}
              << TextParam{m.list, "var_keyword", kName, [=](const QString&, const QString&, const QString& v) {
                               return trip(m.add, "var_nama", v);
                           }};
        }
        const Trip zat = master("zat_tampildata", "zat_uuid", "zat_nama",
                                {{"var_nama", "zat_nama"}, {"var_keterangan", "zat_keterangan"}, {"var_jenis", "zat_keterangan"}});
        t << TextParam{"master_zat_tambah", "var_nama", kName, zat}
          << TextParam{"master_zat_tambah", "var_keterangan", kDescription, zat}
          << TextParam{"master_zat_ubah", "var_nama", kName, zat}
          << TextParam{"master_zat_ubah", "var_jenis", kDescription, zat}  // the description, under this marker
          << TextParam{"zat_tampildata", "var_keyword", kName,
                       [=](const QString&, const QString&, const QString& v) { return zat("master_zat_tambah", "var_nama", v); }};
        for (const auto& [add, change, list, p] :
             {std::tuple<QString, QString, QString, QString>{"master_PBF_tambah", "master_PBF_ubah", "pbf_tampildata", "pbf"},
              {"master_Principal_tambah", "master_Principal_ubah", "principal_tampildata", "prcp"}}) {
            const Trip s = master(list, p + "_uuid", p + "_nama",
                                  {{"var_nama", p + "_nama"}, {"var_alamat", p + "_alamat"}, {"var_telefon", p + "_telephone"},
                                   {"var_email", p + "_email"}});
            for (const QString& proc : {add, change})
                t << TextParam{proc, "var_nama", kName, s} << TextParam{proc, "var_alamat", kAddress, s}
                  << TextParam{proc, "var_telefon", kPhone, s} << TextParam{proc, "var_email", kEmail, s};
            t << TextParam{list, "var_keyword", kName,
                           [=](const QString&, const QString&, const QString& v) { return s(add, "var_nama", v); }};
        }
        const Trip sediaan =
            master("sediaan_tampildata", "sed_uuid", "sed_nama", {{"var_nama", "sed_nama"}, {"var_nusp", "sed_nusp_formatted"}});
        t << TextParam{"sediaan_tambah", "var_nama", kName, sediaan} << TextParam{"sediaan_tambah", "var_nusp", kPhone, sediaan}
          << TextParam{"sediaan_tampildata", "var_keyword", kName, [=](const QString&, const QString&, const QString& v) {
                           return sediaan("sediaan_tambah", "var_nama", v);
                       }};
        const Trip user = master("user_tampildata", "user_uuid", "user_nama", {{"var_nama", "user_nama"}});
        const Trip specimen = master("specimen_tampildata", "spc_uuid", "spc_nama",
                                     {{"var_nama", "spc_nama"}, {"var_jabatan", "spc_jabatan"}});
        t << TextParam{"master_user_tambah", "var_nama", kName, user} << TextParam{"master_user_ubah", "var_nama", kName, user}
          << TextParam{"user_tampildata", "var_keyword", kName,
                       [=](const QString&, const QString&, const QString& v) { return user("master_user_tambah", "var_nama", v); }}
          << TextParam{"master_Specimen_tambah", "var_nama", kName, specimen}
          << TextParam{"master_Specimen_tambah", "var_jabatan", kName, specimen}
          << TextParam{"master_Specimen_ubah", "var_nama", kName, specimen}
          << TextParam{"master_Specimen_ubah", "var_jabatan", kName, specimen}
          << TextParam{"specimen_tampildata", "var_keyword", kName, [=](const QString&, const QString&, const QString& v) {
                           return specimen("master_Specimen_tambah", "var_nama", v);
                       }};
        const Trip nip = refusedWith("NIP harus 18 digit angka!");
        const Trip spcNip = refusedWith("NIP pejabat hanya boleh berisi angka, paling banyak 18 digit!");
        t << TextParam{"master_user_tambah", "var_nip", kNip, nip} << TextParam{"master_user_ubah", "var_nip", kNip, nip}
          << TextParam{"master_Specimen_tambah", "var_nip", kNip, spcNip}
          << TextParam{"master_Specimen_ubah", "var_nip", kNip, spcNip};
        // Passwords: the column holds their hash; the server takes up to 200 characters.
        for (const QString& proc :
             QStringList{"master_user_tambah", "master_user_ubah", "master_user_update_pass", "master_user_cek_passlama", "login_cek"})
            t << TextParam{proc, "var_pass", 200, passwordTrip};
        for (const DocKind& k : docKinds()) {
            for (const QString& proc : {k.createProc, k.changeProc})
                t << TextParam{proc, "var_no", kNumber, documentTrip} << TextParam{proc, "var_keterangan", kNote, documentTrip};
            t << TextParam{k.listProc, "var_nosbbk", kNumber,
                           [p = k.createProc](const QString&, const QString&, const QString& v) {
                               return documentTrip(p, "var_no", v);
                           }}
              << TextParam{k.listProc, "var_keterangan", kNote,
                           [p = k.createProc](const QString&, const QString&, const QString& v) {
                               return documentTrip(p, "var_keterangan", v);
                           }}
              << TextParam{k.lineListProc, "var_nama", kName, lineFilterTrip};
        }
        t << TextParam{"transaksi_detail_tambah", "var_sed_batch", kNumber, lineTrip}
          << TextParam{"transaksi_detail_ubah", "var_sed_batch", kNumber, lineTrip};
        t << TextParam{"pilihJenis", "var_a", kName, lookup("master_jenis_tambah", "jenis_nama")}
          << TextParam{"pilihSatuan", "var_a", kName, lookup("master_satuan_tambah", "satuan_nama")}
          << TextParam{"pilihProgram", "var_a", kName, lookup("master_Program_tambah", "program_nama")}
          << TextParam{"sumberdana_tampildata", "var_a", kName, lookup("master_Sumberdana_tambah", "dana_nama")}
          << TextParam{"pilihPBF", "var_a", kName, lookup("master_PBF_tambah", "pbf_nama")}
          << TextParam{"pilihPrincipal", "var_a", kName, lookup("master_Principal_tambah", "prcp_nama")}
          << TextParam{"pilihUnit", "var_a", kName, lookup("master_unit_tambah", "unit_nama")}
          << TextParam{"pilihSediaan", "var_a", kName, lookup("sediaan_tambah", "sed_nama")}
          << TextParam{"pilihSediaan_unit_Now", "var_a", kName,
                       [](const QString& proc, const QString& param, const QString& v) {
                           stockTrip("laporan_stok_batch", "var_keyword", v);
                           const QList<Row> back =
                               withValue(call(proc, {{"var_unit", w.unit}, {param, v}}), "sed_nama", v);
                           return back.size() == 1 ? back[0].value("sed_nama") : QStringLiteral("<%1 rows>").arg(back.size());
                       }};
        for (const QString& p : QStringList{"var_keyword", "var_jenis", "var_sumberdana", "var_program"})
            t << TextParam{"laporan_stok_batch", p, kName, stockTrip};
        t << TextParam{"laporan_kartu_stok", "var_batch", kNumber, stockTrip};
        t << TextParam{"laporan_stok_habis", "var_keyword", kName, stockTrip};
        return t;
    }();
    return table;
}

// What every other parameter carries; none of them is typed as free text.
const QHash<QString, QString>& otherParams() {
    static const QHash<QString, QString> kinds{
        // keys of records, chosen in lists and lookups
        {"var_uuid", "key"}, {"var_unit", "key"}, {"var_trans_uuid", "key"}, {"var_sed_uuid", "key"},
        {"var_sumberdana", "key"}, {"var_pbf_uuid", "key"}, {"var_prcp_uuid", "key"}, {"var_program_uuid", "key"},
        {"var_jenis_uuid", "key"}, {"var_satuan_uuid", "key"}, {"var_transd_uuid", "key"}, {"var_unit_tujuan", "key"},
        {"var_unittujuan", "key"}, {"var_trans", "key"}, {"var_sediaan", "key"}, {"trans_uuid", "key"},
        // the session key of the login record
        {"var_admin", "session"}, {"var_user", "session or NIP typed in digits"},
        // dates from date edits
        {"var_tanggal", "date"}, {"var_dstart", "date"}, {"var_dend", "date"}, {"var_sed_ed", "date"}, {"var_hari", "date"},
        // numbers from number boxes
        {"var_sed_qty", "number"}, {"var_sed_hargasatuan", "number"}, {"var_atribusi", "number"}, {"var_dosis", "number"},
        // codes of combos, check boxes and menus
        {"var_jenis", "code"}, {"var_aktif", "code"}, {"var_generik", "code"}, {"var_program", "code"},
        {"var_ketersediaan", "code"}, {"var_narkotika", "code"}, {"var_psikotropika", "code"}, {"var_prioritas", "code"},
        {"var_klasifikasi", "code"}, {"var_index", "code"}, {"var_status_trans", "code"}, {"var_status_ed", "code"},
    };
    return kinds;
}

const TextParam* textParam(const QString& proc, const QString& param) {
    for (const TextParam& p : textParams())
        if (p.proc.compare(proc, Qt::CaseInsensitive) == 0 && p.param == param) return &p;
    return nullptr;
}

}  // namespace

class TestHostileServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { w.make("Hx"); }

    // Every parameter of every client statement is in the table: free text with its round trip, or named as
    // something else. No row of the table names a parameter the client no longer sends.
    void everyParameterIsClassified() {
        QStringList problems;
        QSet<QString> sent;
        for (const QString& text : clientStatements()) {
            const QString proc = procedureOf(text);
            for (const QString& param : placeholderNames(text)) {
                const TextParam* t = textParam(proc, param);
                sent.insert(proc.toLower() + "." + param);
                // a name given to keys and codes elsewhere is free text here
                if (t == nullptr && !otherParams().contains(param))
                    problems << proc + "." + param + " is in no row: free text with its round trip, or another kind";
            }
        }
        for (const TextParam& t : textParams())
            if (!sent.contains(t.proc.toLower() + "." + t.param)) problems << t.proc + "." + t.param + " is sent by no statement";
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // The value has the length of the column in characters and every character kind the tests promise.
    void theHostileValue() {
        for (int limit : {18, 100, 300, textlimit::kDescription}) {
            const QString v = hostile(limit);
            QCOMPARE(textlimit::characters(v), std::max(limit, textlimit::characters(v.chopped(1)) + 1));
            QVERIFY(v.endsWith(u' '));
            for (const QString& c : QStringList{"'", "\"", "`", "\\", "%", "_", "\t", "é", "中", "😀"}) QVERIFY2(v.contains(c), qPrintable(c));
        }
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("param");
        for (const TextParam& t : textParams()) QTest::newRow(qPrintable(t.proc + "." + t.param)) << t.proc << t.param;
    }
    void roundTrip() {
        QFETCH(QString, proc);
        QFETCH(QString, param);
        const TextParam& t = *textParam(proc, param);
        const QString value = hostile(t.limit);
        QString back;
        try {
            back = t.trip(t.proc, t.param, value);
        } catch (const ServerError& e) {
            QFAIL(qPrintable("refused: " + e.message()));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(back.toUtf8().toHex(' '), value.toUtf8().toHex(' '));
    }
};

QTEST_GUILESS_MAIN(TestHostileServer)
#include "tst_hostile_server.moc"
