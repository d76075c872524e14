#pragma once
// The master list screen and the master edit dialog, written once and driven by a descriptor per master.
//
// A master is a pair: a list screen (keyword search, result grid, "Tambah" / "Ubah" / "Hapus") and its
// edit dialog (fields, input checks, "Simpan" calling the add or the change procedure). Both are built
// from one `MasterSpec`; each master has a thin named subclass of each (TfmUnit, TfmUnit_Edit, ...) so
// the current-instance rule and the lookups find them by type.
//
// How to add a master pair (users, officials, sediaan, ...):
//
//   class TfsUser : public MasterList, public CurrentInstance<TfsUser> {
//       Q_OBJECT
//   public:
//       explicit TfsUser(QWidget* parent = nullptr);
//   };
//   class TfmUser_Edit : public MasterEdit, public CurrentInstance<TfmUser_Edit> { ...same... };
//
//   const MasterSpec kUser{
//       .search = "user_tampildata",
//       .grid = {{{"", "user_uuid", 0}, {"", "user_unit", 0}, {"No.", kRecNo, 40, true}, ...}},
//       .remove = "master_user_hapus",
//       .enterSearches = false,
//       .captionTambah = "Tambah Data User", .captionUbah = "Ubah Data User",
//       .newEdit = editOf<TfmUser_Edit>(),
//       .list = listOf<TfsUser>(),
//       .clientSize = {416, 241},
//       .fields = {{.name = "edNama", .label = "Nama", .width = 281, .fromColumn = 4},
//                  {.kind = EditField::Digits, .name = "edNIP", .label = "NIP", .width = 177, .maxLength = 18,
//                   .fromColumn = 3},
//                  {.kind = EditField::Password, .name = "edPass1", .label = "Password", .width = 100}, ...
//                  {.kind = EditField::Check, .name = "chkAktif", .label = "Aktif", .fromColumn = 5}},
//       .checks = {{.field = "edNama", .minLength = 2, .message = "Isikan nama yang valid!"}, ...,
//                  {.field = "edPass1", .rule = Check::SameAs, .other = "edPass2",
//                   .message = "Password tidak sesuai!"}},
//       .add = "master_user_tambah",
//       .addParams = {par::widget("var_nama", "edNama"), ..., par::admin()},
//       .change = "master_user_ubah",
//       .changeParams = {par::key(), par::widget("var_nama", "edNama"), ..., par::admin()}};
//   TfsUser::TfsUser(QWidget* p) : MasterList(kUser, p) {}
//   TfmUser_Edit::TfmUser_Edit(QWidget* p) : MasterEdit(kUser, p) {}
//
// Every statement is "CALL `procedure`(:var_a, :var_b) " with the parameters in the order given; add the
// descriptor to the statement list (`masterStatements`-style) so the contract test checks it against the server.
#include <QDialog>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "widgets/gridfill.h"
#include "widgets/pagescreen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class MasterEdit;
class MasterList;

// Where a parameter of the add or change call takes its value from.
struct ParamSource {
    enum From {
        Widget,  // the value of the dialog's widget named `source` (see EditField for each kind's value)
        Field,   // the dialog's text field named `source` (a key chosen in a lookup, ...)
        Key,     // the record key in column 0 of the list's current row, read at save time
        Admin,   // user_uuid of the login record
    };
    QString name{};  // "var_nama"
    From from = Widget;
    QString source{};
};
namespace par {
inline ParamSource widget(const QString& name, const QString& objectName) {
    return {name, ParamSource::Widget, objectName};
}
inline ParamSource field(const QString& name, const QString& fieldName) {
    return {name, ParamSource::Field, fieldName};
}
inline ParamSource key(const QString& name = QStringLiteral("var_uuid")) {
    return {name, ParamSource::Key, {}};
}
inline ParamSource admin() {
    return {QStringLiteral("var_admin"), ParamSource::Admin, {}};
}
}  // namespace par

// One input of an edit dialog, laid out top to bottom with its label on the left.
struct EditField {
    enum Kind {
        Text,      // QLineEdit; value: its text as typed
        Password,  // QLineEdit showing "*"; value: its text
        Digits,    // QLineEdit taking digits only; value: its text
        Memo,      // QPlainTextEdit; value: the whole text with its line breaks ("\n")
        Combo,     // editable QComboBox with fixed items; value: `codes[index]`, or the index in decimal without
                   // codes; with no item selected (typed text that is no item): empty text with codes, else "-1"
        Check,     // QCheckBox captioned `label`; value: `on` or `off`
        Integer,   // IntegerBox, right-aligned, 0 to 999999999; value: the whole number in decimal, empty when emptied
        Picker,    // QPushButton captioned `caption` with the label `pickerLabel` to its right (the chosen
                   // record's name); value: the label's text. `onClick` opens the lookup.
        Value,     // no widget: a text field of the dialog (a chosen record's key), empty at first
    };
    Kind kind = Text;
    QString name{};                     // the widget's objectName, or the field's name (Value)
    QString label{};                    // the label beside it; for Check its caption
    int width = 0;                      // pixels; 0 leaves the natural width
    int height = 0;                     // Memo
    int maxLength = 0;                  // Text, Password, Digits, Memo: most characters accepted, as the server
                                        // counts them (0: no limit; see textlimit.h)
    QStringList items{};                // Combo
    int initialIndex = 0;               // Combo: the item chosen in a new dialog
    QStringList codes{};                // Combo: the code sent for each item
    QString on = QStringLiteral("1");   // Check
    QString off = QStringLiteral("0");  // Check
    QString caption{};                  // Picker: the button's caption
    QString pickerLabel{};              // Picker: objectName of the label beside the button
    // "Ubah" copies this column of the list's current row in: the text (Text, Password, Digits, Memo, Integer,
    // Value; the label of a Picker); Combo: the code (or the index without codes), no match leaves the first
    // item; Check: ticked when the cell equals `on`. -1: left as in a new dialog.
    int fromColumn = -1;
    std::function<void(MasterEdit&)> onClick{};  // Picker and Check: run on a click (Check: on every change)
};

// An input check of "Simpan", run in the table's order; the first failing one shows its warning,
// puts the focus on `focus` (default: the checked widget) and ends the save without a call.
struct EditCheck {
    enum Rule {
        MinLength,  // refused when the value has fewer than `minLength` characters (blanks count)
        SameAs,     // refused when the value differs from the value of `other`
        NonZero,    // refused when the value is "0" or empty (an Integer box)
    };
    QString field{};  // widget objectName or field name
    Rule rule = MinLength;
    int minLength = 0;
    QString other{};
    QString message{};
    QString focus{};
};

// Everything that tells one master pair from another.
class MasterEdit;
class MasterList;

// The factory of a named edit dialog, and the current instance of a named list, for a descriptor.
template <class T>
std::function<MasterEdit*(QWidget*)> editOf() {
    return [](QWidget* parent) -> MasterEdit* { return new T(parent); };
}
template <class T>
std::function<MasterList*()> listOf() {
    return [] { return static_cast<MasterList*>(T::instance()); };
}

struct MasterSpec {
    // ---- list screen ----
    QString search{};   // list procedure, called with var_keyword
    GridLayout grid{};  // the result grid's column table (fixed columns 1, empty shape A for masters)
    QString remove{};   // delete procedure, called with var_uuid (key of the current row) and var_admin
    QString btTambah = QStringLiteral("btTambah");  // objectNames of the three buttons
    QString btUbah = QStringLiteral("btUbah");
    QString btHapus = QStringLiteral("btHapus");
    bool hasUbah = true;        // false: no "Ubah" button (the sediaan list)
    bool enterSearches = true;  // Enter in edKeyword runs the search
    QString captionTambah{};    // the edit dialog's captions
    QString captionUbah{};
    std::function<MasterEdit*(QWidget*)> newEdit{};  // creates the named edit dialog
    std::function<MasterList*()> list{};             // the named list's current instance

    // ---- edit dialog ----
    QSize clientSize{};
    std::vector<EditField> fields{};
    std::vector<EditCheck> checks{};
    QString btSimpan = QStringLiteral("btSimpan");  // objectName of the save button
    QString add{};                                  // procedure of "tambah"
    std::vector<ParamSource> addParams{};
    QString change{};  // procedure of "ubah"
    std::vector<ParamSource> changeParams{};
    QString savedAdd = QStringLiteral("Berhasil menyimpan data!");
    QString savedChange = QStringLiteral("Berhasil menyimpan perubahan data!");

    // The statement texts, "CALL `procedure`(:var_a, :var_b) ".
    QString searchText() const;
    QString removeText() const;
    QString addText() const;
    QString changeText() const;
    // Every statement this pair sends (for the contract test).
    QStringList statements() const;
};

// A master list screen: keyword bar, result grid `sgData`, buttons and count label, on one page.
class MasterList : public PageScreen {
    Q_OBJECT
public:
    MasterList(const MasterSpec& spec, QWidget* parent = nullptr);
    const MasterSpec& spec() const { return spec_; }

    // The ribbon command's steps: the keyword emptied, then the search.
    void setStartingValues(const QString& startDateText) override;
    void runFilter() override { btFilterClick(); }

    // The record key in column 0 of the grid's current row.
    QString selectedKey() const;
    // Whether the grid holds a record row.
    bool hasRecord() const;

    QLineEdit* edKeyword = nullptr;
    QPushButton* btFilter = nullptr;
    StringGrid* sgData = nullptr;
    QPushButton* btTambah = nullptr;  // objectNames from the descriptor
    QPushButton* btUbah = nullptr;    // null when the master has no "Ubah"
    QPushButton* btHapus = nullptr;
    QPushButton* btExport = nullptr;  // saves the grid as a file
    QLabel* lbJumlah = nullptr;

public slots:
    void btFilterClick();
    // Enter (character 13) runs the search where the master says so; other keys are typed normally.
    void edKeywordKeyPress(QChar key);
    void btTambahClick();
    void btUbahClick();
    void btHapusClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creates the edit dialog, centres it, shows it modally and destroys it.
    void openEdit(const QString& mode);
    const MasterSpec& spec_;
};

// A master edit dialog: the descriptor's fields, "Simpan" with its checks and its add or change call.
class MasterEdit : public QDialog {
    Q_OBJECT
public:
    MasterEdit(const MasterSpec& spec, QWidget* parent = nullptr);
    const MasterSpec& spec() const { return spec_; }

    // The edit mode: "tambah" or "ubah", set by the list before the dialog is shown.
    QString jenis_transaksi;

    // The value the server is sent for a field or widget (see EditField::Kind).
    QString value(const QString& name) const;
    // The dialog's text fields (EditField::Value), written by lookups.
    QString field(const QString& name) const { return values_.value(name); }
    void setField(const QString& name, const QString& v) { values_[name] = v; }
    // "Ubah": copies the fields' columns of the grid's row in.
    void fillFrom(const StringGrid* grid, int row);

    QPushButton* btSimpan = nullptr;

public slots:
    void btSimpanClick();

private:
    const EditField* fieldSpec(const QString& name) const;
    const MasterSpec& spec_;
    QHash<QString, QWidget*> widgets_;                    // by objectName
    QHash<QString, QString> values_;                      // the text fields
    QHash<QString, std::pair<QString, QString>> loaded_;  // memo: the text "Ubah" brought, and as shown
};
