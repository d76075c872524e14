/*
 * Defines the sediaan master: an add-only pair with no "Ubah" button and no change procedure. Its
 * dialog picks the kind, the unit of measure and optionally a programme through lookups. The two
 * pickers and the programme checkbox open their lookup with this dialog's kPemanggil tag.
 * registerSediaanLookupCallers maps each lookup's chosen row onto this dialog: column 2 goes to
 * the shown text and column 0 to the Value fields jenis_uuid, satuan_uuid and program_uuid. The
 * add call then sends those fields through par::field.
 */
#include "masters/sediaan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lookups/callers.h"
#include "lookups/lookups.h"
#include "widgets/controls.h"
#include "widgets/textlimit.h"

namespace {

// The programme checkbox's caption. It is also the prefix, followed by " - ", that the programme
// lookup writes, and the text that unticking restores.
const QString kObatProgram = QStringLiteral("Obat Program");

TfmSediaan_Edit& sediaanEdit(MasterEdit& e) {
    // Holds because this descriptor's factory only builds TfmSediaan_Edit, so every onClick
    // handler below receives one.
    return static_cast<TfmSediaan_Edit&>(e);
}

EditField check(const QString& name, const QString& caption) {
    // A plain checkbox, sending the default "1" or "0", with no copy-in column and no handler.
    return {.kind = EditField::Check, .name = name, .label = caption};
}

const MasterSpec& sediaanSpec() {
    // Built once and shared by reference. MasterList and MasterEdit keep a reference to it, which
    // the function-local static outlives. The combos have no codes and send their index, so a new
    // dialog's "Kategori C" and "Non-Essensial" both send "2". The MinLength-1 checks on
    // jenis_uuid and satuan_uuid refuse a kind or unit not yet picked and move focus to its
    // button. edDosis is refused when empty, 0 or beyond 999999999.
    static const MasterSpec s{
        .search = "sediaan_tampildata",
        // The raw keys and codes behind the displayed values stay hidden; the name keeps 300 pixels and the
        // rest is sized to its texts, when the grid has more than one row.
        .grid = {.columns = {{"", "sed_uuid", 0},
                             {"", "jenis_uuid", 0},
                             {"", "satuan_uuid", 0},
                             {"", "sed_generik", 0},
                             {"", "sed_program", 0},
                             {"", "sed_program_uuid", 0},
                             {"", "sed_ketersediaan", 0},
                             {"", "sed_narkotika", 0},
                             {"", "sed_psikotropika", 0},
                             {"", "sed_prioritas", 0},
                             {"", "sed_klasifikasi", 0},
                             {"No.", kRecNo, 40, true},
                             {"NAMA SEDIAAN", "sed_nama", 300},
                             {"JENIS", "sed_jenis", 100, true},
                             {"SATUAN", "sed_satuan", 100, true},
                             {"GENERIK", "generik_formatted", 80, true},
                             {"PROGRAM", "program_formatted", 80, true},
                             {"NAMA PROGRAM", "program_nama", 150, true},
                             {"KETERSEDIAAN", "ketersediaan_formatted", 80, true},
                             {"NARKOTIKA", "narkotika_formatted", 80, true},
                             {"PSIKOTROPIKA", "psikotropika_formatted", 80, true},
                             {"PRIORITAS", "prioritas_formatted", 80, true},
                             {"KLASIFIKASI", "klasifikasi_formatted", 150, true},
                             {"NUSP", "sed_nusp_formatted", 150, true},
                             {"KOMPOSISI", "sed_komposisi", 350, true}},
                 .finalStepMinRows = 1},
        .remove = "master_sediaan_hapus",
        .hasUbah = false,
        .captionTambah = "Tambah Data Sediaan",
        .captionUbah = {},  // the catalogue has no change
        .newEdit = editOf<TfmSediaan_Edit>(),
        .list = listOf<TfmSediaan>(),
        .clientSize = {437, 407},
        .fields = {{.name = "edNama", .label = "Nama Sediaan", .width = 281, .maxLength = textlimit::kName},
                   {.kind = EditField::Picker,
                    .name = "btPilihJenis",
                    .label = "Jenis",
                    .caption = "Pilh Data",
                    .pickerLabel = "lbJenis",
                    .onClick = [](MasterEdit& e) { sediaanEdit(e).btPilihJenisClick(); }},
                   {.kind = EditField::Picker,
                    .name = "btPilihSatuan",
                    .label = "Satuan",
                    .caption = "Pilh Data",
                    .pickerLabel = "lbSatuan",
                    .onClick = [](MasterEdit& e) { sediaanEdit(e).btPilihSatuanClick(); }},
                   {.kind = EditField::Integer, .name = "edDosis", .label = "Dosis per Kemasan", .width = 53},
                   {.name = "edNUSP", .label = "NUSP", .width = 177, .maxLength = textlimit::kPhone},
                   {.kind = EditField::Combo,
                    .name = "cbPrioritas",
                    .label = "Prioritas",
                    .items = {"Kategori A", "Kategori B", "Kategori C"},
                    .initialIndex = 2},
                   {.kind = EditField::Combo,
                    .name = "cbKlasifikasi",
                    .label = "Klasifikasi VEN",
                    .items = {"Vital", "Essensial", "Non-Essensial"},
                    .initialIndex = 2},
                   check("chkGenerik", "Obat Generik"),
                   check("chkObatPokok", "Ketersediaan Obat Pokok"),
                   check("chkNarkotika", "Narkotika"),
                   check("chkPsikotropika", "Psikotropika"),
                   {.kind = EditField::Check,
                    .name = "chkObatProgram",
                    .label = kObatProgram,
                    .width = 293,
                    .onClick = [](MasterEdit& e) { sediaanEdit(e).chkObatProgramClick(); }},
                   {.kind = EditField::Value, .name = "jenis_uuid", .label = {}},
                   {.kind = EditField::Value, .name = "satuan_uuid", .label = {}},
                   {.kind = EditField::Value, .name = "program_uuid", .label = {}}},
        .checks =
            {{.field = "edNama", .minLength = 1, .message = "masukkan dulu nama Sediaannya!"},
             {.field = "edDosis", .rule = EditCheck::NonZero, .message = "Masukkan dulu dosis per kemasannya!"},
             {.field = "jenis_uuid", .minLength = 1, .message = "Pilih dulu jenis-nya!", .focus = "btPilihJenis"},
             {.field = "satuan_uuid", .minLength = 1, .message = "Pilih dulu Satuan-nya!", .focus = "btPilihSatuan"}},
        .btSimpan = "RzButton3",
        .add = "sediaan_tambah",
        .addParams = {par::widget("var_nama", "edNama"), par::field("var_jenis_uuid", "jenis_uuid"),
                      par::field("var_satuan_uuid", "satuan_uuid"), par::widget("var_dosis", "edDosis"),
                      par::widget("var_generik", "chkGenerik"), par::widget("var_program", "chkObatProgram"),
                      par::field("var_program_uuid", "program_uuid"), par::widget("var_ketersediaan", "chkObatPokok"),
                      par::widget("var_narkotika", "chkNarkotika"), par::widget("var_psikotropika", "chkPsikotropika"),
                      par::widget("var_prioritas", "cbPrioritas"), par::widget("var_klasifikasi", "cbKlasifikasi"),
                      par::widget("var_nusp", "edNUSP"), par::admin()},
        .change = {},
        .changeParams = {}};
    return s;
}

// A text field of the dialog as a place a lookup writes into.
lookup::Place<TfmSediaan_Edit> keyField(const QString& name) {
    // Writes the chosen key through setField into values_, where value() and par::field read it at
    // save time.
    return [name](TfmSediaan_Edit& d, const QString& key) { d.setField(name, key); };
}

}  // namespace

// What the kind, unit-of-measure and programme lookups write into this dialog.
void registerSediaanLookupCallers() {
    using E = TfmSediaan_Edit;
    // Each lookup writes column 2 of its chosen row into the label or caption and column 0 into
    // the matching key field. The programme caption becomes "Obat Program - " followed by that
    // text.
    lookup::registerCaller<TfPilihJenis, E>(E::kPemanggil,
                                            {{lookup::text(&E::lbJenis), {2}}, {keyField("jenis_uuid"), {0}}});
    lookup::registerCaller<TfPilihSatuan, E>(E::kPemanggil,
                                             {{lookup::text(&E::lbSatuan), {2}}, {keyField("satuan_uuid"), {0}}});
    lookup::registerCaller<TfPilihProgram, E>(
        E::kPemanggil,
        {{lookup::text(&E::chkObatProgram, kObatProgram + " - "), {2}}, {keyField("program_uuid"), {0}}});
}

TfmSediaan::TfmSediaan(QWidget* parent) : MasterList(sediaanSpec(), parent) {
    // Gives the list its screen name; everything else comes from the shared descriptor.
    setObjectName(QStringLiteral("fmSediaan"));
}

TfmSediaan_Edit::TfmSediaan_Edit(QWidget* parent) : MasterEdit(sediaanSpec(), parent) {
    setObjectName(QStringLiteral("fmSediaan_Edit"));
    // The named members point at widgets MasterEdit built from the descriptor, so each name here
    // must match a field's name; a mismatch leaves the member null.
    edNama = findChild<QLineEdit*>(QStringLiteral("edNama"));
    btPilihJenis = findChild<QPushButton*>(QStringLiteral("btPilihJenis"));
    lbJenis = findChild<QLabel*>(QStringLiteral("lbJenis"));
    btPilihSatuan = findChild<QPushButton*>(QStringLiteral("btPilihSatuan"));
    lbSatuan = findChild<QLabel*>(QStringLiteral("lbSatuan"));
    edDosis = findChild<IntegerBox*>(QStringLiteral("edDosis"));
    edNUSP = findChild<QLineEdit*>(QStringLiteral("edNUSP"));
    cbPrioritas = findChild<QComboBox*>(QStringLiteral("cbPrioritas"));
    cbKlasifikasi = findChild<QComboBox*>(QStringLiteral("cbKlasifikasi"));
    chkGenerik = findChild<QCheckBox*>(QStringLiteral("chkGenerik"));
    chkObatPokok = findChild<QCheckBox*>(QStringLiteral("chkObatPokok"));
    chkNarkotika = findChild<QCheckBox*>(QStringLiteral("chkNarkotika"));
    chkPsikotropika = findChild<QCheckBox*>(QStringLiteral("chkPsikotropika"));
    chkObatProgram = findChild<QCheckBox*>(QStringLiteral("chkObatProgram"));
    // The save button is btSimpan, named "RzButton3" by the descriptor.
    RzButton3 = btSimpan;
}

void TfmSediaan_Edit::btPilihJenisClick() {
    // kPemanggil selects the registration above, which decides where the chosen kind lands.
    lookup::show<TfPilihJenis>(this, QStringLiteral("Pilih Jenis Sediaan"), kPemanggil);
}

void TfmSediaan_Edit::btPilihSatuanClick() {
    // Same pattern for the unit of measure.
    lookup::show<TfPilihSatuan>(this, QStringLiteral("Pilih Satuan Sediaan"), kPemanggil);
}

void TfmSediaan_Edit::chkObatProgramClick() {
    // Unticking drops the programme key and restores the plain caption, so the add call sends
    // var_program "0" with an empty var_program_uuid.
    if (!chkObatProgram->isChecked()) {
        setField(QStringLiteral("program_uuid"), QString());
        chkObatProgram->setText(kObatProgram);
        return;
    }
    if (msg::confirm(QStringLiteral("Pilih Program?"))) {
        // The programme lookup writes the caption and the key however it is closed.
        lookup::show<TfPilihProgram>(this, QStringLiteral("Pilih Program"), kPemanggil);
    } else {
        chkObatProgram->setChecked(false);  // runs this handler again, which clears the programme
    }
}

QStringList sediaanStatements() {
    // Three statements: search, remove and add, since the descriptor names no change procedure.
    return sediaanSpec().statements();
}
