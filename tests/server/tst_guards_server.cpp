// Every changing operation of the client against the guards of the server, as a table: one row per changing
// procedure of the statement catalogue (a changing statement without a row fails the test), one column per guard
// (who may call it, the session's expiry, draft-only, the document's unit). Each applicable cell is violated
// once: the procedure refuses with its message and what the call would have changed is unchanged. The same
// call unviolated goes through and changes it, so the comparison can see a change.
#include <QtTest>
#include <functional>

#include "app/catalogue.h"
#include "server/errors.h"
#include "server/statement.h"
#include "serverkit.h"
#include "testkit.h"
#include "transactions/kinds.h"

namespace {

// Who may make the change: any active user who has replaced the installer's password, only an administrator,
// or the session's own user (the own password).
enum class Who { Operator, Administrator, Self };
// Whether a guard applies to an operation; applies() turns a NotApplicable cell into no test row
// for that breach.
enum class Cell { NotApplicable, Guarded };
constexpr Cell na = Cell::NotApplicable;
constexpr Cell guarded = Cell::Guarded;

// A call that goes through as it stands, and a statement (run as root) whose answer is what it changes.
struct Target {
    // The procedure's parameters, ready to pass to call(); guard() overwrites the session
    // parameter or leaves them as they are, depending on the breach.
    Values values;
    // A root statement whose rows are read before and after the call; any difference counts as a
    // change.
    QString state;
    QString doc = {};       // the document a draft-only guard looks at
    QString selfUser = {};  // Who::Self: the user whose own session is in var_user
};

// One row of the table. make runs again for every test row, so each guard check works on records
// it made itself. notDraft is set only on rows whose draft cell is guarded, and it is the message
// guard() expects for Breach::NotDraft.
struct Operation {
    QString proc;
    Who who;
    Cell draft;
    Cell unit;
    std::function<Target()> make;
    QString notDraft = {};  // the refusal of a document that is not in draft
};

// Expected both for an inactive user and for an expired session.
const QString kSession = "Sesi login tidak dikenal atau tidak aktif lagi, silakan logout lalu login ulang!";
const QString kFirstPassword = "Password ini dibuat saat pemasangan dan harus diganti dulu lewat \"Ubah Password\"!";
const QString kAdmin = "Hanya administrator yang boleh mengubah data user dan pejabat!";
const QString kOtherUnit = "Dokumen unit lain tidak dapat dibuat atau diubah dari unit login Anda!";
const QString kLineNotDraft =
    "Transaksi ini berstatus DIAJUKAN. Ubah dulu status transaksi menjadi \"Draft\" sebelum "
    "menambah, mengubah atau menghapus data sediaan!";
// Used by transaksi_master_hapus only; line procedures refuse with kLineNotDraft instead.
const QString kDeleteNotDraft = "Data hanya bisa dihapus ketika masih berstatus DRAFT!";

// The sessions that break one guard each; made once per run.
struct Sessions {
    // Filled by initTestCase before any guard row runs. Each key is a live session whose user
    // breaks exactly one guard: deactivated, on the installer's password, idle too long, a
    // non-admin role, or another unit.
    QString inactive, firstPassword, expired, staff, stranger;
} s;

// A user of the unit with the role and a live session; its key.
QString userWithSession(const QString& unit, const QString& role, const QString& extra = {}) {
    // NIP is '6' plus the hex of a UUID with its hyphens removed, cut to 18 characters. The user
    // is then reached only through the session key returned below.
    const QString uuid =
        rootSql(
            "SET @u = UUID(); INSERT INTO `user` (user_uuid, user_nip, user_nama, user_salt, user_hash, "
            "user_role_uuid, user_unit_uuid) VALUES (@u, LEFT(CONCAT('6', REPLACE(UUID(), '-', '')), 18), " +
            sqlString(w.fresh("Pengguna")) + ", LOWER(HEX(RANDOM_BYTES(16))), 'h', " + sqlString(role) + ", " +
            sqlString(unit) + "); SELECT @u")
            .value(0);
    const QString key = sessionFor(uuid);
    // Runs after the session exists, on a copy of extra with @u and @k replaced by the quoted user
    // and session keys. This lets kExpire aim at this one session's hash.
    if (!extra.isEmpty()) rootSql(QString(extra).replace("@u", sqlString(uuid)).replace("@k", sqlString(key)));
    return key;
}

// Moves the session's last use back 8 hours and 1 minute. Callers replace @k first; the raw text
// is never run as is.
const char* kExpire =
    "UPDATE user_sesi SET sesi_dipakai = NOW() - INTERVAL 8 HOUR - INTERVAL 1 MINUTE "
    "WHERE sesi_hash = SHA2(@k, 256)";

// First value of the answer, or an empty QString when no row matches; callers pass names just made
// by w.fresh.
QString keyOf(const QString& table, const QString& keyCol, const QString& nameCol, const QString& name) {
    return rootSql("SELECT " + keyCol + " FROM `" + table + "` WHERE " + nameCol + " = " + sqlString(name)).value(0);
}

// ---- masters --------------------------------------------------------------------------------------------
struct MasterTable {
    // Procedure names for one master table plus the table, key and name columns used to find
    // records. An empty change means the table has no change procedure.
    QString add, change, remove, table, key, name;
};

// The same parameter set serves every master table and also master_user_tambah. Each call gets a
// fresh NIP.
Values masterValues(const QString& name) {
    Values v = masterDefaults();
    v["var_nama"] = name;
    v["var_nip"] = w.freshNip();
    v["var_jenis"] = "e";
    return v;
}

// A new record (add), or a record the run made, renamed (change) or deleted (remove).
std::function<Target()> masterTarget(const MasterTable& m, const QString& proc) {
    // Built anew at each make(). For add, the state selects by the new name, so before is empty
    // and after holds the new row. Otherwise a record is first added, its key looked up, and the
    // state selects by key, so a rename or a deletion shows.
    return [=] {
        const QString name = w.fresh("Nama");
        Values v = masterValues(name);
        if (proc == m.add)
            return Target{v, "SELECT * FROM `" + m.table + "` WHERE " + m.name + " = " + sqlString(name)};
        call(m.add, v);
        const QString key = keyOf(m.table, m.key, m.name, name);
        v["var_uuid"] = key;
        v["var_nama"] = w.fresh("Baru");
        // Delete takes only the key and the admin session, so the other values are dropped.
        if (proc == m.remove) v = {{"var_uuid", key}, {"var_admin", w.admin}};
        return Target{v, "SELECT * FROM `" + m.table + "` WHERE " + m.key + " = " + sqlString(key)};
    };
}

// The own password, changed after the old one was confirmed.
Target ownPassword() {
    // A new user with a live session of its own. The state is the salt and hash, which the change
    // must alter.
    Values v = masterValues(w.fresh("Pengguna"));
    call("master_user_tambah", v);
    const QString user = rootSql("SELECT user_uuid FROM `user` WHERE user_nip = " + sqlString(v["var_nip"])).value(0);
    const QString key = sessionFor(user);
    call("master_user_cek_passlama", {{"var_uuid", key}, {"var_pass", "Password1"}});
    // selfUser is returned so guard() can deactivate this very user; swapping in another session
    // would not be the own-password case.
    return Target{{{"var_user", key}, {"var_pass", "Password2"}},
                  "SELECT user_salt, user_hash FROM `user` WHERE user_uuid = " + sqlString(user),
                  {},
                  user};
}

// ---- documents ------------------------------------------------------------------------------------------
// What a document's change can touch: its header, its lines, and the unit's balances of the item.
QString documentState(const QString& doc, const QString& no, const QString& sediaan) {
    // Three statements, each in key order so before/after comparison is by content. The header
    // matches by key or by number, which lets a create with no key yet show up through its number.
    return "SELECT * FROM trans_master WHERE trans_uuid = " + sqlString(doc) + " OR trans_no = " + sqlString(no) +
           "; SELECT * FROM trans_detail WHERE transd_trans_uuid = " + sqlString(doc) +
           " ORDER BY transd_uuid; SELECT * FROM stok WHERE stok_sediaan = " + sqlString(sediaan) +
           " ORDER BY stok_uuid";
}

// A draft Pengadaan of the run with one line of a new item; its key and the item's.
std::pair<QString, QString> documentWithLine() {
    // Also used as a stock source: quantityTarget approves this document so its line supplies a
    // batch.
    const QString doc = newDocument(docKind(DocKindId::Pengadaan), w.fresh("No"));
    const QString sediaan = newSediaan(w.fresh("Sediaan"));
    call("transaksi_detail_tambah", lineValues(doc, sediaan, w.fresh("B")));
    return {doc, sediaan};
}

// The documents built here carry a single line, so the first key is that line.
QString onlyLine(const QString& doc) {
    return rootSql("SELECT transd_uuid FROM trans_detail WHERE transd_trans_uuid = " + sqlString(doc)).value(0);
}

// Create: the state looks for the new number only. Change: a document is made under another fresh
// number and given the new one, so the state covers the old key and the new number.
std::function<Target()> documentTarget(const DocKind& k, const QString& proc) {
    return [&k, proc] {
        const QString no = w.fresh("No");
        Values v = documentValues(k, no, "Catatan");
        if (proc == k.createProc) return Target{v, documentState({}, no, {})};
        const QString doc = newDocument(k, w.fresh("No"));
        v["var_uuid"] = doc;
        return Target{v, documentState(doc, no, {}), doc};
    };
}

// Includes the item's stock rows, so what the delete does to the balances is compared too.
Target documentDelete() {
    const auto [doc, sediaan] = documentWithLine();
    return Target{{{"var_uuid", doc}, {"var_admin", w.admin}}, documentState(doc, {}, sediaan), doc};
}

// Index "2" is the same index quantityTarget passes to approve its stock document.
Target statusChange() {
    const auto [doc, sediaan] = documentWithLine();
    return Target{
        {{"var_uuid", doc}, {"var_index", "2"}, {"var_admin", w.admin}}, documentState(doc, {}, sediaan), doc};
}

std::function<Target()> lineTarget(const QString& proc) {
    return [proc] {
        // Adding: a fresh draft and a new item with no line, so the call makes the first line.
        if (proc == "transaksi_detail_tambah") {
            const QString doc = newDocument(docKind(DocKindId::Pengadaan), w.fresh("No"));
            const QString sediaan = newSediaan(w.fresh("Sediaan"));
            return Target{lineValues(doc, sediaan, w.fresh("B")), documentState(doc, {}, sediaan), doc};
        }
        // Change or delete on the existing line. The same values go to both procedures: the line
        // key sits under var_transd_uuid and var_uuid, and batch B2 with quantity 7 differ from
        // the first line.
        const auto [doc, sediaan] = documentWithLine();
        Values v = lineValues(doc, sediaan, w.fresh("B2"));
        v["var_transd_uuid"] = onlyLine(doc);
        v["var_uuid"] = v["var_transd_uuid"];
        v["var_sed_qty"] = "7";
        return Target{v, documentState(doc, {}, sediaan), doc};
    };
}

// A line of an outbound (or returned) document drawing on approved stock of the unit; its quantity changed.
std::function<Target()> quantityTarget(DocKindId id) {
    return [id] {
        // Builds stock first: a Pengadaan line approved with index "2". Its batch is then reused
        // for a line of the outbound or returned document of kind id.
        const auto [stockDoc, sediaan] = documentWithLine();
        call("trans_master_updatestatus", {{"var_uuid", stockDoc}, {"var_index", "2"}, {"var_admin", w.admin}});
        const QString batch =
            rootSql("SELECT transd_batch FROM trans_detail WHERE transd_trans_uuid = " + sqlString(stockDoc)).value(0);
        const QString doc = newDocument(docKind(id), w.fresh("No"));
        call("transaksi_detail_tambah", lineValues(doc, sediaan, batch));
        // Only the quantity changes, from the line's value to 3.
        return Target{{{"var_transd_uuid", onlyLine(doc)}, {"var_sed_qty", "3"}, {"var_admin", w.admin}},
                      documentState(doc, {}, sediaan),
                      doc};
    };
}

// ---- the table ------------------------------------------------------------------------------------------
const QList<Operation>& operations() {
    // Built once, on first use, and shared by everyChangeHasARow, guard_data and guard.
    static const QList<Operation> table = [] {
        QList<Operation> t;
        const QList<MasterTable> masters{
            {"master_unit_tambah", "master_unit_ubah", "master_unit_hapus", "unit", "unit_uuid", "unit_nama"},
            {"master_jenis_tambah", "master_jenis_ubah", "master_jenis_hapus", "jenis", "jenis_uuid", "jenis_nama"},
            {"master_satuan_tambah", "master_satuan_ubah", "master_satuan_hapus", "satuan", "satuan_uuid",
             "satuan_nama"},
            {"master_Program_tambah", "master_Program_ubah", "master_Program_hapus", "program", "program_uuid",
             "program_nama"},
            {"master_Sumberdana_tambah", "master_Sumberdana_ubah", "master_Sumberdana_hapus", "sumberdana", "dana_uuid",
             "dana_nama"},
            {"master_zat_tambah", "master_zat_ubah", "master_zat_hapus", "zat", "zat_uuid", "zat_nama"},
            {"master_PBF_tambah", "master_PBF_ubah", "master_PBF_hapus", "pbf", "pbf_uuid", "pbf_nama"},
            {"master_Principal_tambah", "master_Principal_ubah", "master_principal_hapus", "principal", "prcp_uuid",
             "prcp_nama"},
            {"sediaan_tambah", {}, "master_sediaan_hapus", "sediaan", "sediaan_uuid", "sediaan_nama"},
        };
        // Every row here has both guards not applicable and is reached by any operator. Empty
        // procedure names are skipped, which drops sediaan's missing change.
        for (const MasterTable& m : masters)
            for (const QString& proc : {m.add, m.change, m.remove})
                if (!proc.isEmpty()) t << Operation{proc, Who::Operator, na, na, masterTarget(m, proc)};
        const QList<MasterTable> adminOnly{
            {"master_user_tambah", "master_user_ubah", "master_user_hapus", "user", "user_uuid", "user_nama"},
            {"master_Specimen_tambah", "master_Specimen_ubah", "master_specimen_hapus", "specimen", "specimen_uuid",
             "specimen_nama"},
        };
        // Both admin-only tables have all three procedures, so no empty check is needed.
        for (const MasterTable& m : adminOnly)
            for (const QString& proc : {m.add, m.change, m.remove})
                t << Operation{proc, Who::Administrator, na, na, masterTarget(m, proc)};
        t << Operation{"master_user_update_pass", Who::Self, na, na, ownPassword};
        // Creating and changing a document are unit-guarded but not draft-guarded.
        for (const DocKind& k : docKinds()) {
            t << Operation{k.createProc, Who::Operator, na, guarded, documentTarget(k, k.createProc)}
              << Operation{k.changeProc, Who::Operator, na, guarded, documentTarget(k, k.changeProc)};
        }
        // Delete is refused on a non-draft document with its own message; a status change is
        // guarded by unit only.
        t << Operation{"transaksi_master_hapus", Who::Operator, guarded, guarded, documentDelete, kDeleteNotDraft}
          << Operation{"trans_master_updatestatus", Who::Operator, na, guarded, statusChange};
        for (const QString& proc :
             QStringList{"transaksi_detail_tambah", "transaksi_detail_ubah", "transaksi_detail_hapus"})
            t << Operation{proc, Who::Operator, guarded, guarded, lineTarget(proc), kLineNotDraft};
        for (const auto& [proc, id] :
             {std::pair<QString, DocKindId>{"alokasikeluar_detail_ubah", DocKindId::AlokasiKeluar},
              {"returkeluar_detail_ubah", DocKindId::ReturKeluar},
              {"returmasuk_detail_ubah", DocKindId::ReturMasuk}})
            t << Operation{proc, Who::Operator, guarded, guarded, quantityTarget(id), kLineNotDraft};
        return t;
    }();
    return table;
}

// Matches ignoring case, since names in the table mix cases (master_Principal_tambah beside
// master_principal_hapus). Returns nullptr when no row exists, which everyChangeHasARow reports.
const Operation* operation(const QString& proc) {
    for (const Operation& o : operations())
        if (o.proc.compare(proc, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

// The ways to break one guard; Control breaks none.
enum class Breach { Control, Inactive, FirstPassword, Expired, NotAdmin, NotDraft, OtherUnit };

// Control, Inactive and Expired apply to every row; the others follow the row's who, draft and
// unit fields.
bool applies(const Operation& o, Breach b) {
    switch (b) {
        case Breach::Control:
        case Breach::Inactive:
        case Breach::Expired:
            return true;
        case Breach::FirstPassword:
            return o.who != Who::Self;  // the own password is the way out of it
        case Breach::NotAdmin:
            return o.who == Who::Administrator;
        case Breach::NotDraft:
            return o.draft == guarded;
        case Breach::OtherUnit:
            return o.unit == guarded;
    }
    // Reached only for a value outside the enum.
    return false;
}

}  // namespace

class TestGuardsServer : public QObject {
    Q_OBJECT
private slots:
    // Makes the run's world first, then a non-admin role for the staff session. The stranger
    // shares the role but belongs to the partner unit, so only the unit differs.
    void initTestCase() {
        w.make("Gd");
        const QString staffRole =
            rootSql("SET @r = UUID(); INSERT INTO role (role_uuid, role_nama, role_admin) VALUES (@r, " +
                    sqlString(w.fresh("Peran staf")) + ", '0'); SELECT @r")
                .value(0);
        s.inactive = userWithSession(w.unit, w.role, "UPDATE `user` SET user_aktif = '0' WHERE user_uuid = @u");
        s.firstPassword =
            userWithSession(w.unit, w.role, "UPDATE `user` SET user_ganti_sandi = '1' WHERE user_uuid = @u");
        s.expired = userWithSession(w.unit, w.role, kExpire);
        s.staff = userWithSession(w.unit, staffRole);
        s.stranger = userWithSession(w.partner, w.role);
    }

    // Every changing statement the client sends has its row; every row names a procedure the client calls.
    void everyChangeHasARow() {
        // Checks both ways: a changing statement with no row, and a row no statement calls. Names
        // are lowered so the case of the catalogue and the table need not agree.
        QStringList problems;
        QSet<QString> called;
        for (const QString& text : clientStatements()) {
            const QString proc = procedureOf(text);
            called.insert(proc.toLower());
            if (!onlyReads(text) && operation(proc) == nullptr) problems << proc + " changes data and has no row";
        }
        for (const Operation& o : operations())
            if (!called.contains(o.proc.toLower())) problems << o.proc + " is called by no statement";
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    void guard_data() {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<int>("breach");
        const QList<std::pair<Breach, const char*>> breaches{
            {Breach::Control, "unbroken"},
            {Breach::Inactive, "operator deactivated"},
            {Breach::FirstPassword, "operator on the installer's password"},
            {Breach::Expired, "session idle over 8 hours"},
            {Breach::NotAdmin, "not an administrator"},
            {Breach::NotDraft, "document submitted"},
            {Breach::OtherUnit, "session of another unit"}};
        // One row per operation and applicable breach, named "proc: breach". Breach is carried as
        // an int and cast back in guard().
        for (const Operation& o : operations())
            for (const auto& [b, name] : breaches)
                if (applies(o, b)) QTest::newRow(qPrintable(o.proc + ": " + name)) << o.proc << int(b);
    }
    void guard() {
        QFETCH(QString, proc);
        QFETCH(int, breach);
        // Rows come from operations(), so the lookup always finds one.
        const Operation& o = *operation(proc);
        const Breach b = Breach(breach);
        Target t;
        // A setup call that fails throws; QFAIL ends only this row, with the reason.
        try {
            t = o.make();
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("the target was not made: ") + e.what()));
        }
        // The own-password procedure takes the session as var_user; every other procedure takes it
        // as var_admin.
        const QString sessionParam = o.who == Who::Self ? "var_user" : "var_admin";
        QString expected;
        switch (b) {
            case Breach::Control:
                break;
            case Breach::Inactive:
                expected = kSession;
                // For Who::Self the session must stay the target user's own, so that user is
                // deactivated in place.
                if (o.who == Who::Self)
                    rootSql("UPDATE `user` SET user_aktif = '0' WHERE user_uuid = " + sqlString(t.selfUser));
                else
                    t.values[sessionParam] = s.inactive;
                break;
            case Breach::FirstPassword:
                expected = kFirstPassword;
                t.values[sessionParam] = s.firstPassword;
                break;
            case Breach::Expired:
                expected = kSession;
                // Expires the target's own session, whose key is the var_user value.
                if (o.who == Who::Self)
                    rootSql(QString(kExpire).replace("@k", sqlString(t.values[sessionParam])));
                else
                    t.values[sessionParam] = s.expired;
                break;
            case Breach::NotAdmin:
                expected = kAdmin;
                t.values[sessionParam] = s.staff;
                break;
            case Breach::NotDraft:
                expected = o.notDraft;
                // Every target of a draft-guarded row sets doc. The status is set to '1' directly,
                // as root, bypassing the procedures.
                QVERIFY(!t.doc.isEmpty());
                rootSql("UPDATE trans_master SET trans_status = '1' WHERE trans_uuid = " + sqlString(t.doc));
                break;
            case Breach::OtherUnit:
                expected = kOtherUnit;
                t.values[sessionParam] = s.stranger;
                break;
        }
        // Read after the breach is set up, so setup changes are not charged to the call.
        const QStringList before = rootSql(t.state);
        // Stays as this sentinel only if no exception comes back.
        QString refusal = "<went through>";
        try {
            call(o.proc, t.values);
        } catch (const Refusal& e) {
            refusal = e.message();
        } catch (const ServerError& e) {
            refusal = "<not a refusal> " + e.message();
        }
        const QStringList after = rootSql(t.state);
        // The unbroken call must change the state; otherwise an unchanged state under a breach
        // would prove nothing.
        if (b == Breach::Control) {
            QCOMPARE(refusal, QStringLiteral("<went through>"));
            QVERIFY2(after != before, "the unbroken call changed nothing the test looks at");
        } else {
            QCOMPARE(refusal, expected);
            QCOMPARE(after, before);
        }
    }
};

// No widgets are involved, only calls to the server.
QTEST_GUILESS_MAIN(TestGuardsServer)
#include "tst_guards_server.moc"
