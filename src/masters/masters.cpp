/*
 * Describes each of the eight master-data screens as a MasterSpec and binds the list and edit
 * classes of each to it. A spec holds the search, add, change and remove procedure names, the
 * grid's columns, the edit form's fields and checks, and the order of parameters sent on add and
 * change. Each spec is built once in a function-local static, and both classes of a master take
 * that same object. Two builders, nameOnly and supplier, fill the common shapes; unit and bahan
 * are written out in full. masterStatements gathers the statements of all eight for the catalogue.
 */
#include "masters/masters.h"

#include "widgets/textlimit.h"

namespace {

// Units: the kind is a combo sent as "i" / "e"; "No." keeps 40 pixels, only name and kind are auto-sized.
const MasterSpec& unit() {
    // The static is built on the first call and lives for the rest of the program, so every later
    // call returns the same object to TfmUnit and TfmUnit_Edit. The combo's codes line up with its
    // items by position: Internal is sent as "i", Eksternal as "e". cbJenis is filled from the
    // hidden column 4, not from the displayed kind in column 3. Add sends name, kind and admin;
    // change puts the key first.
    static const MasterSpec s{
        .search = "unit_tampildata",
        .grid = {.columns = {{"", "unit_uuid", 0},
                             {"No.", kRecNo, 40, false, 40},
                             {"NAMA UNIT", "unit_nama", 340, true, 340},
                             {"JENIS", "unit_jenis_formatted", 130, true, 130},
                             {"", "unit_jenis_index", 0, false, 0}}},
        .remove = "master_unit_hapus",
        .captionTambah = "Tambah Data Unit",
        .captionUbah = "Ubah Data Unit",
        .newEdit = editOf<TfmUnit_Edit>(),
        .list = listOf<TfmUnit>(),
        .clientSize = {394, 146},
        .fields = {{.name = "edNama", .label = "Nama Unit", .width = 281, .maxLength = textlimit::kName, .fromColumn = 2},
                   {.kind = EditField::Combo,
                    .name = "cbJenis",
                    .label = "Jenis",
                    .items = {"Internal", "Eksternal"},
                    .codes = {"i", "e"},
                    .fromColumn = 4}},
        .checks = {{.field = "edNama", .minLength = 5, .message = "Isikan nama Unit yang valid!"}},
        .add = "master_unit_tambah",
        .addParams = {par::widget("var_nama", "edNama"), par::widget("var_jenis", "cbJenis"), par::admin()},
        .change = "master_unit_ubah",
        .changeParams = {par::key(), par::widget("var_nama", "edNama"), par::widget("var_jenis", "cbJenis"),
                         par::admin()}};
    return s;
}

// The masters that hold only a name.
struct NameOnly {
    // The parameters of a one-name master. header and source name the single visible column, width
    // is that column's width and noWidth the width of "No.". The button names default to btTambah,
    // btUbah and btHapus; sumberDana is the only one here that overrides them.
    QString search, key, header, source;
    int width;
    int noWidth;
    QString remove, add, change;
    QString label;
    QSize size;
    QString captionTambah, captionUbah, message;
    std::function<MasterEdit*(QWidget*)> newEdit;
    std::function<MasterList*()> list;
    QString btTambah = QStringLiteral("btTambah"), btUbah = QStringLiteral("btUbah"),
            btHapus = QStringLiteral("btHapus");
};

// The grid is always key (0), "No." (1) and name (2), which is why the single edNama field reads
// fromColumn 2. The name check needs at least 2 characters, fewer than the 5 that unit and bahan
// require. Add sends name then admin; change sends key, name, admin.
MasterSpec nameOnly(const NameOnly& m) {
    return MasterSpec{
        .search = m.search,
        // Only the key is set to 0 again; every column from "No." on is auto-sized.
        .grid = {.columns = {{"", m.key, 0}, {"No.", kRecNo, m.noWidth, true}, {m.header, m.source, m.width, true}}},
        .remove = m.remove,
        .btTambah = m.btTambah,
        .btUbah = m.btUbah,
        .btHapus = m.btHapus,
        .captionTambah = m.captionTambah,
        .captionUbah = m.captionUbah,
        .newEdit = m.newEdit,
        .list = m.list,
        .clientSize = m.size,
        .fields = {{.name = "edNama", .label = m.label, .width = 281, .maxLength = textlimit::kName, .fromColumn = 2}},
        .checks = {{.field = "edNama", .minLength = 2, .message = m.message}},
        .add = m.add,
        .addParams = {par::widget("var_nama", "edNama"), par::admin()},
        .change = m.change,
        .changeParams = {par::key(), par::widget("var_nama", "edNama"), par::admin()}};
}

// Like the other statics here, this is built once; the procedure names are passed exactly as
// written.
const MasterSpec& jenis() {
    static const MasterSpec s = nameOnly({.search = "jenis_tampildata",
                                          .key = "jenis_uuid",
                                          .header = "Jenis Inventory",
                                          .source = "jenis_nama",
                                          .width = 340,
                                          .noWidth = 40,
                                          .remove = "master_jenis_hapus",
                                          .add = "master_jenis_tambah",
                                          .change = "master_jenis_ubah",
                                          .label = "Jenis",
                                          .size = {360, 121},
                                          .captionTambah = "Tambah Data Jenis",
                                          .captionUbah = "Ubah Data jenis",
                                          .message = "Isikan nama jenis yang valid!",
                                          .newEdit = editOf<TfmJenis_Edit>(),
                                          .list = listOf<TfmJenis>()});
    return s;
}

// Satuan is the same shape as jenis, with a 450-pixel name column and a slightly different form
// size.
const MasterSpec& satuan() {
    static const MasterSpec s = nameOnly({.search = "satuan_tampildata",
                                          .key = "satuan_uuid",
                                          .header = "SATUAN",
                                          .source = "satuan_nama",
                                          .width = 450,
                                          .noWidth = 40,
                                          .remove = "master_satuan_hapus",
                                          .add = "master_satuan_tambah",
                                          .change = "master_satuan_ubah",
                                          .label = "Satuan",
                                          .size = {359, 119},
                                          .captionTambah = "Tambah Data Satuan",
                                          .captionUbah = "Ubah Data Satuan",
                                          .message = "Isikan nama satuan yang valid!",
                                          .newEdit = editOf<TfmSatuan_Edit>(),
                                          .list = listOf<TfmSatuan>()});
    return s;
}

// The procedure names keep their mixed case ("master_Program_…") exactly as given; they go to the
// server as written.
const MasterSpec& program() {
    static const MasterSpec s = nameOnly({.search = "program_tampildata",
                                          .key = "program_uuid",
                                          .header = "NAMA PROGRAM",
                                          .source = "program_nama",
                                          .width = 450,
                                          .noWidth = 40,
                                          .remove = "master_Program_hapus",
                                          .add = "master_Program_tambah",
                                          .change = "master_Program_ubah",
                                          .label = "Nama Program",
                                          .size = {406, 116},
                                          .captionTambah = "Tambah Data Program",
                                          .captionUbah = "Ubah Data Program",
                                          .message = "Isikan nama yang valid!",
                                          .newEdit = editOf<TfmProgram_Edit>(),
                                          .list = listOf<TfmProgram>()});
    return s;
}

// This is the only one-name master with a 30-pixel "No." column and a key field (dana_uuid) not
// named after its search. Its three buttons are named CnSpeedButton1 to 3 instead of the defaults.
const MasterSpec& sumberDana() {
    static const MasterSpec s = nameOnly({.search = "sumberdana_tampildata",
                                          .key = "dana_uuid",
                                          .header = "SUMBER DANA",
                                          .source = "dana_nama",
                                          .width = 340,
                                          .noWidth = 30,
                                          .remove = "master_Sumberdana_hapus",
                                          .add = "master_Sumberdana_tambah",
                                          .change = "master_Sumberdana_ubah",
                                          .label = "Sumber Dana",
                                          .size = {361, 116},
                                          .captionTambah = "Tambah Data Sumberdana",
                                          .captionUbah = "Ubah Data Sumberdana",
                                          .message = "Isikan nama yang valid!",
                                          .newEdit = editOf<TfmSumberdana_Edit>(),
                                          .list = listOf<TfmSumberDana>(),
                                          .btTambah = "CnSpeedButton1",
                                          .btUbah = "CnSpeedButton2",
                                          .btHapus = "CnSpeedButton3"});
    return s;
}

// Substances: a name and a multi-line description. The change procedure takes the description in its
// third position, under the marker var_jenis.
const MasterSpec& bahan() {
    // Grid columns are key, "No.", name (2) and description (3); edNama and rzmKeterangan are
    // refilled from columns 2 and 3. The memo is 281 by 89 pixels with its own length limit. Only
    // the name is checked, at 5 characters minimum, so an empty description is accepted.
    static const MasterSpec s{
        .search = "zat_tampildata",
        .grid = {.columns = {{"", "zat_uuid", 0},
                             {"No.", kRecNo, 40, true},
                             {"Nama Bahan/Zat", "zat_nama", 350, true},
                             {"Keterangan", "zat_keterangan", 450, true}}},
        .remove = "master_zat_hapus",
        .captionTambah = "Tambah Data Bahan",
        .captionUbah = "Ubah Data Bahan",
        .newEdit = editOf<TfmBahan_Edit>(),
        .list = listOf<TfmBahan>(),
        .clientSize = {395, 212},
        .fields = {{.name = "edNama", .label = "Nama Bahan", .width = 281, .maxLength = textlimit::kName, .fromColumn = 2},
                   {.kind = EditField::Memo,
                    .name = "rzmKeterangan",
                    .label = "Keterangan",
                    .width = 281,
                    .height = 89,
                    .maxLength = textlimit::kDescription,
                    .fromColumn = 3}},
        .checks = {{.field = "edNama", .minLength = 5, .message = "Isikan nama bahan yang valid!"}},
        .add = "master_zat_tambah",
        .addParams = {par::widget("var_nama", "edNama"), par::widget("var_keterangan", "rzmKeterangan"), par::admin()},
        .change = "master_zat_ubah",
        .changeParams = {par::key(), par::widget("var_nama", "edNama"), par::widget("var_jenis", "rzmKeterangan"),
                         par::admin()}};
    return s;
}

// Wholesalers and manufacturers: name, address, telephone and e-mail; every column from "No." on is auto-sized.
struct Supplier {
    // prefix builds all six column sources; for example "pbf" gives pbf_uuid, pbf_nama,
    // pbf_alamat, pbf_telephone and pbf_email. widths go to name, address, telephone and e-mail in
    // that order.
    QString search, prefix, header;
    int widths[4];
    QString remove, add, change;
    QSize size;
    QString captionTambah, captionUbah;
    std::function<MasterEdit*(QWidget*)> newEdit;
    std::function<MasterList*()> list;
    QString btTambah = QStringLiteral("btTambah"), btUbah = QStringLiteral("btUbah"),
            btHapus = QStringLiteral("btHapus");
};

// Add and change share the four field parameters. Add appends admin, giving nama, alamat, telefon,
// email, admin. Change also prepends the key, giving key, nama, alamat, telefon, email, admin. The
// four form fields read grid columns 2 to 5 in the same order as the columns.
MasterSpec supplier(const Supplier& m) {
    const QString p = m.prefix;
    const std::vector<ParamSource> fields{par::widget("var_nama", "edNama"), par::widget("var_alamat", "edAlamat"),
                                          par::widget("var_telefon", "edTelefon"), par::widget("var_email", "edEmail")};
    // Both lists are copies of fields, so appending admin to one leaves the other unchanged.
    std::vector<ParamSource> add = fields, change = fields;
    add.push_back(par::admin());
    change.insert(change.begin(), par::key());
    change.push_back(par::admin());
    return MasterSpec{.search = m.search,
                      .grid = {.columns = {{"", p + "_uuid", 0},
                                           {"No.", kRecNo, 40, true},
                                           {m.header, p + "_nama", m.widths[0], true},
                                           {"ALAMAT", p + "_alamat", m.widths[1], true},
                                           {"TELEFON", p + "_telephone", m.widths[2], true},
                                           {"EMAIL", p + "_email", m.widths[3], true}}},
                      .remove = m.remove,
                      .btTambah = m.btTambah,
                      .btUbah = m.btUbah,
                      .btHapus = m.btHapus,
                      .captionTambah = m.captionTambah,
                      .captionUbah = m.captionUbah,
                      .newEdit = m.newEdit,
                      .list = m.list,
                      .clientSize = m.size,
                      .fields = {{.name = "edNama", .label = "Nama", .width = 281, .maxLength = textlimit::kName, .fromColumn = 2},
                                 {.name = "edAlamat", .label = "Alamat", .width = 516, .maxLength = textlimit::kAddress, .fromColumn = 3},
                                 {.name = "edTelefon", .label = "Telefon", .width = 153, .maxLength = textlimit::kPhone, .fromColumn = 4},
                                 {.name = "edEmail", .label = "Email", .width = 217, .maxLength = textlimit::kEmail, .fromColumn = 5}},
                      .checks = {{.field = "edNama", .minLength = 2, .message = "Isikan nama yang valid!"}},
                      .add = m.add,
                      .addParams = add,
                      .change = m.change,
                      .changeParams = change};
}

// Column widths are 450 name, 650 address, 180 telephone and 320 e-mail.
const MasterSpec& pbf() {
    static const MasterSpec s = supplier({.search = "pbf_tampildata",
                                          .prefix = "pbf",
                                          .header = "NAMA PBF / SUPPLYER",
                                          .widths = {450, 650, 180, 320},
                                          .remove = "master_PBF_hapus",
                                          .add = "master_PBF_tambah",
                                          .change = "master_PBF_ubah",
                                          .size = {628, 214},
                                          .captionTambah = "Tambah Data PBF",
                                          .captionUbah = "Ubah Data PBF",
                                          .newEdit = editOf<TfmPBF_Edit>(),
                                          .list = listOf<TfmPBF>()});
    return s;
}

// With the prefix "prcp" the columns read prcp_uuid, prcp_nama and so on. Like sumberDana, this
// master swaps in CnSpeedButton1 to 3 as its button names.
const MasterSpec& principal() {
    static const MasterSpec s = supplier({.search = "principal_tampildata",
                                          .prefix = "prcp",
                                          .header = "NAMA PRINCIPAL",
                                          .widths = {370, 800, 120, 360},
                                          .remove = "master_principal_hapus",
                                          .add = "master_Principal_tambah",
                                          .change = "master_Principal_ubah",
                                          .size = {628, 209},
                                          .captionTambah = "Tambah Data Principal",
                                          .captionUbah = "Ubah Data Principal",
                                          .newEdit = editOf<TfmPrincipal_Edit>(),
                                          .list = listOf<TfmPrincipal>(),
                                          .btTambah = "CnSpeedButton1",
                                          .btUbah = "CnSpeedButton2",
                                          .btHapus = "CnSpeedButton3"});
    return s;
}

}  // namespace

// Each list and edit class hands its master's static spec to the MasterList or MasterEdit base.
// The spec's newEdit and list were made with editOf and listOf of these same classes.
TfmUnit::TfmUnit(QWidget* parent) : MasterList(unit(), parent) {}
TfmUnit_Edit::TfmUnit_Edit(QWidget* parent) : MasterEdit(unit(), parent) {}
TfmJenis::TfmJenis(QWidget* parent) : MasterList(jenis(), parent) {}
TfmJenis_Edit::TfmJenis_Edit(QWidget* parent) : MasterEdit(jenis(), parent) {}
TfmSatuan::TfmSatuan(QWidget* parent) : MasterList(satuan(), parent) {}
TfmSatuan_Edit::TfmSatuan_Edit(QWidget* parent) : MasterEdit(satuan(), parent) {}
TfmProgram::TfmProgram(QWidget* parent) : MasterList(program(), parent) {}
TfmProgram_Edit::TfmProgram_Edit(QWidget* parent) : MasterEdit(program(), parent) {}
TfmSumberDana::TfmSumberDana(QWidget* parent) : MasterList(sumberDana(), parent) {}
TfmSumberdana_Edit::TfmSumberdana_Edit(QWidget* parent) : MasterEdit(sumberDana(), parent) {}
TfmBahan::TfmBahan(QWidget* parent) : MasterList(bahan(), parent) {}
TfmBahan_Edit::TfmBahan_Edit(QWidget* parent) : MasterEdit(bahan(), parent) {}
TfmPBF::TfmPBF(QWidget* parent) : MasterList(pbf(), parent) {}
TfmPBF_Edit::TfmPBF_Edit(QWidget* parent) : MasterEdit(pbf(), parent) {}
TfmPrincipal::TfmPrincipal(QWidget* parent) : MasterList(principal(), parent) {}
TfmPrincipal_Edit::TfmPrincipal_Edit(QWidget* parent) : MasterEdit(principal(), parent) {}

// Calling each accessor also builds any spec not yet built. The statements come out in the order
// of this list, unit first and principal last.
QStringList masterStatements() {
    QStringList all;
    for (const MasterSpec* s :
         {&unit(), &jenis(), &satuan(), &program(), &sumberDana(), &bahan(), &pbf(), &principal()})
        all << s->statements();
    return all;
}
