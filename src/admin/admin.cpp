/*
 * Binds the users and signing-officials screens to the generic master list and edit dialog through
 * one static descriptor each. A descriptor names the server statements for search, add, change and
 * remove, the grid columns, the edit fields and where each loads from, and the checks on those
 * fields. The named classes pass their descriptor to the base constructor and add little: the user
 * edit masks its password edits, and the official edit finds its unit label and opens the unit
 * lookup. That lookup's pick comes back through the caller registered here. adminStatements
 * gathers the statement texts of both descriptors and of the password dialog.
 */
#include "admin/admin.h"

#include <QLabel>

#include "admin/ubahpassword.h"
#include "lookups/callers.h"
#include "lookups/lookups.h"
#include "widgets/textlimit.h"

namespace {

// Password edits show each character as "*".
const QString kStarMask = QStringLiteral("QLineEdit { lineedit-password-character: 42; }");

}  // namespace

// The lookup's pick writes the unit's name (column 2) into the label and its key (column 0) into unit_uuid.
void registerAdminLookupCallers() {
    // The caller name is the same string btPilihUnitClick passes to lookup::show, which ties that
    // showing to these two writers, so the two strings must change together. Both writers act on
    // the edit dialog given as d: the label through its lbNamaUnit member and the key through its
    // unit_uuid field.
    lookup::registerCaller<TfPilihUnit, TfsSpecimen_Edit>(
        QStringLiteral("TfsSpecimen_Edit"),
        {{lookup::text(&TfsSpecimen_Edit::lbNamaUnit), {2}},
         {[](TfsSpecimen_Edit& d, const QString& key) { d.setField(QStringLiteral("unit_uuid"), key); }, {0}}});
}

namespace admin {

// Users. The unit and role keys ride along in hidden columns that no handler reads; add and change carry
// neither, so the server decides them. A change always sends a password, typed twice.
const MasterSpec& user() {
    // Built once on first call and shared by the list, the edit dialog and adminStatements. Each
    // fromColumn is a position in grid.columns counting from 0: edNIP reads 3 (user_nip), edNama
    // reads 4 (user_nama) and chkAktif reads 5 (user_status). Inserting or moving a column
    // therefore means renumbering them.
    static const MasterSpec s{
        .search = "user_tampildata",
        .grid = {.columns = {{"", "user_uuid", 0},
                             {"", "user_unit", 0},
                             {"No.", kRecNo, 40, true},
                             {"NIP USER", "user_nip", 150, true},
                             {"NAMA USER", "user_nama", 250, true},
                             {"KEAKTIFAN", "user_status", 120, true},
                             {"", "user_role_uuid", 0}}},
        .remove = "master_user_hapus",
        .enterSearches = true,
        .captionTambah = "Tambah Data User",
        .captionUbah = "Ubah Data User",
        .newEdit = editOf<TfmUser_Edit>(),
        .list = listOf<TfsUser>(),
        .clientSize = {416, 241},
        .fields = {{.name = "edNama", .label = "Nama", .width = 281, .maxLength = textlimit::kName, .fromColumn = 4},
                   {.kind = EditField::Digits,
                    .name = "edNIP",
                    .label = "NIP",
                    .width = 177,
                    .maxLength = textlimit::kNip,
                    .fromColumn = 3},
                   {.kind = EditField::Password, .name = "edPass1", .label = "Password", .width = 100},
                   {.kind = EditField::Password, .name = "edPass2", .label = "Konfirm Password", .width = 100},
                   // Ticked only for exactly "1".
                   {.kind = EditField::Check, .name = "chkAktif", .label = "Aktif", .fromColumn = 5}},
        .checks =
            {{.field = "edNama", .minLength = 2, .message = "Isikan nama yang valid!"},
             {.field = "edNIP", .minLength = 18, .message = "Isikan NIP yang valid (18 digit)!"},
             {.field = "edPass1", .minLength = 8, .message = "Isikan password yang valid (Minimal 8 character)!"},
             {.field = "edPass1", .rule = EditCheck::SameAs, .other = "edPass2", .message = "Password tidak sesuai!"}},
        .add = "master_user_tambah",
        .addParams = {par::widget("var_nama", "edNama"), par::widget("var_nip", "edNIP"),
                      par::widget("var_pass", "edPass1"), par::widget("var_aktif", "chkAktif"), par::admin()},
        .change = "master_user_ubah",
        .changeParams = {par::key(), par::widget("var_nama", "edNama"), par::widget("var_nip", "edNIP"),
                         par::widget("var_pass", "edPass1"), par::widget("var_aktif", "chkAktif"), par::admin()}};
    return s;
}

// Signing officials. NIP and position title may be empty; the unit is required and comes from the lookup.
const MasterSpec& specimen() {
    // Built once, like user(). Here edNama reads column 5 (spc_nama), edNIP reads 4, edJabatan
    // reads 6 and the picker's label reads 3 (unit_nama). The hidden unit_uuid value reads 1
    // (spc_unit), so a change opens with the row's unit already chosen. The unit check's minLength
    // of 2 refuses an empty key and moves focus to the picker button. Both parameter lists send
    // that key as var_unit through par::field rather than par::widget, because it is held in a
    // value field and not in an edit.
    static const MasterSpec s{
        .search = "specimen_tampildata",
        .grid = {.columns = {{"", "spc_uuid", 0},
                             {"", "spc_unit", 0},
                             {"No.", kRecNo, 30, true},
                             {"NAMA UNIT", "unit_nama", 300, true},
                             {"NIP PEJABAT", "spc_nip", 160, true},
                             {"NAMA PEJABAT", "spc_nama", 400, true},
                             {"JABATAN", "spc_jabatan", 400, true}}},
        .remove = "master_specimen_hapus",
        .enterSearches = true,
        .captionTambah = "Tambah Data Pejabat Penandatangan",
        .captionUbah = "Ubah Data Pejabat Penandatangan",
        .newEdit = editOf<TfsSpecimen_Edit>(),
        .list = listOf<TfsSpecimen>(),
        .clientSize = {532, 210},
        .fields = {{.name = "edNama", .label = "Nama Pejabat", .width = 281, .maxLength = textlimit::kName, .fromColumn = 5},
                   {.kind = EditField::Digits,
                    .name = "edNIP",
                    .label = "NIP",
                    .width = 177,
                    .maxLength = textlimit::kNip,
                    .fromColumn = 4},
                   {.name = "edJabatan", .label = "Jabatan", .width = 417, .maxLength = textlimit::kName, .fromColumn = 6},
                   {.kind = EditField::Picker,
                    .name = "btPilihUnit",
                    .label = "Unit",
                    .caption = "Pilih Data",
                    .pickerLabel = "lbNamaUnit",
                    .fromColumn = 3,
                    .onClick = [](MasterEdit& d) { static_cast<TfsSpecimen_Edit&>(d).btPilihUnitClick(); }},
                   {.kind = EditField::Value, .name = "unit_uuid", .label = {}, .fromColumn = 1}},
        .checks =
            {{.field = "edNama", .minLength = 2, .message = "Isikan nama yang valid!"},
             // Fewer than 2 characters: no unit chosen yet.
             {.field = "unit_uuid", .minLength = 2, .message = "Pilih dulu nama unitnya!", .focus = "btPilihUnit"}},
        .add = "master_Specimen_tambah",
        .addParams = {par::widget("var_nama", "edNama"), par::widget("var_nip", "edNIP"),
                      par::widget("var_jabatan", "edJabatan"), par::field("var_unit", "unit_uuid"), par::admin()},
        .change = "master_Specimen_ubah",
        .changeParams = {par::key(), par::widget("var_nama", "edNama"), par::widget("var_nip", "edNIP"),
                         par::widget("var_jabatan", "edJabatan"), par::field("var_unit", "unit_uuid"), par::admin()}};
    return s;
}

}  // namespace admin

TfsUser::TfsUser(QWidget* parent) : MasterList(admin::user(), parent) {}

// The sheet cascades to every line edit in the dialog, but the character only appears in edits
// that hide their text.
TfmUser_Edit::TfmUser_Edit(QWidget* parent) : MasterEdit(admin::user(), parent) {
    setStyleSheet(kStarMask);
}

TfsSpecimen::TfsSpecimen(QWidget* parent) : MasterList(admin::specimen(), parent) {}

TfsSpecimen_Edit::TfsSpecimen_Edit(QWidget* parent) : MasterEdit(admin::specimen(), parent) {
    // lookup::text(&TfsSpecimen_Edit::lbNamaUnit) writes through this member, so it is looked up
    // once here by the object name the descriptor gives as pickerLabel. It stays null if no child
    // has that name.
    lbNamaUnit = findChild<QLabel*>(QStringLiteral("lbNamaUnit"));
}

void TfsSpecimen_Edit::btPilihUnitClick() {
    // Owned by no window; destroyed when its showing returns.
    lookup::show<TfPilihUnit>(nullptr, QStringLiteral("Pilih Unit"), QStringLiteral("TfsSpecimen_Edit"));
}

// Concatenated in this order with duplicates kept; clientStatements adds them to every other
// family's statements.
QStringList adminStatements() {
    QStringList all = admin::user().statements();
    all << TfUbahPassword::statements();
    all << admin::specimen().statements();
    return all;
}
