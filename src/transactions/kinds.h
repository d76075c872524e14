#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

#include "widgets/gridfill.h"

class QWidget;
class TransEdit;
class TransList;
class TransDetail;
class LineEdit;

// The six stock document kinds. Everything that differs between them lives in one table (kinds.cpp);
// the list, header dialog and status menu are written once and read their kind from it.

enum class DocKindId { StokAwal, Pengadaan, AlokasiMasuk, ReturMasuk, AlokasiKeluar, ReturKeluar };
inline constexpr int kDocKindCount = 6;

// The direction of the goods for the owning unit.
enum class Direction { In, Out };
// How a line is entered: typed in (inbound line dialog) or drawn on a batch of the unit's stock.
enum class LineFamily { Inbound, Outbound };

// The second party of a document: a funding source, a unit or a wholesaler.
struct Counterpart {
    bool fundingSource = false;  // Stok Awal, Pengadaan, Alokasi Masuk: sent as var_sumberdana
    QString noun;                // "Sumber Dana", "Unit Pengirim Retur", ...
    QString field;               // the header dialog's key field: "sumberdana_uuid", ...
    QString headerColumn;        // key column of the header read: "trans_sumberdana" / "trans_unit_tujuan"
    QString headerNameColumn;    // name column of the header read for Ubah
    QString detailNameColumn;    // name column of the header read for the line list
    QString listNameColumn;      // name column of the list result
    QString rowCaption;          // header dialog, row 2
    QString label;               // header dialog, row 2 label
    QString chooseButton;        // header dialog, row 2 button
    QString lookupClass;         // the lookup that chooses it
    QString lookupCaption;
    QString pemanggil;    // caller identifier registered with that lookup
    QString pilihDulu;    // information when none is chosen
    QString detailLabel;  // the line list's label of the counterpart name
};

// The line side of a document kind: its line list (opened by "Detail") and line dialog.
struct LineKind {
    QString lineReadProc{};              // one line for "Ubah": "Pengadaan_detail_ambildata", ...
    QString quantityChangeProc{};        // outbound kinds: the quantity change; empty for the inbound ones
    bool addTitleOnPage = true;          // the add title goes on the dialog's page tab (else in its window caption)
    QString counterpartCaption{};        // the line list's caption of the counterpart: "Sumber Dana", "Nama PBF", ...
    QString dialogCounterpartLabel{};    // the line dialog's label of the counterpart
    QString dialogCounterpartCaption{};  // and its caption
    bool copiesCounterpart = true;       // Retur Keluar leaves the dialog's counterpart at "-"
    QString pemanggil{};                 // the line dialog's caller identifier with the lookups
    bool choosesSuppliers = true;        // inbound: PBF and principal are chosen (hidden in Alokasi Masuk)
    bool requiresSuppliers = false;      // Stok Awal refuses a line without PBF or principal
    bool computesOnLoad = false;         // Alokasi Masuk runs the price computation after loading a line

    TransDetail* (*newDetail)(QWidget* parent) = nullptr;
    TransDetail* (*currentDetail)() = nullptr;
    LineEdit* (*newLineEdit)(QWidget* parent) = nullptr;
};

struct DocKind {
    DocKindId id;
    QString name;  // ribbon command and caption word: "Pengadaan"
    QString code;  // kind code, sent once as var_jenis on creation
    Direction direction;
    LineFamily lineFamily;

    // Screen classes, named from their types (kinds.cpp).
    QString listClass{}, editClass{}, detailClass{}, detailEditClass{};

    // Procedures, spelled as the client sends them.
    QString listProc, headerReadProc, detailHeaderReadProc, createProc, changeProc, lineListProc;

    Counterpart counterpart;

    // Transaction list.
    GridLayout grid;
    bool userResizableColumns = false;
    bool statusContextMenu = true;  // the status menu is also the context menu of "Ubah Status"

    // Header dialog.
    QString unitRowCaption = QStringLiteral("Nama Unit");
    int valuesLeft = 144;
    QSize clientSize{473, 274};
    bool resizableEdit = false;

    // Line list (opened by "Detail").
    double detailWidthFraction = 0.8;
    QString detailPageCaption;
    LineKind line;

    // Factories of the named classes.
    TransList* (*newList)(QWidget* parent) = nullptr;
    TransEdit* (*newEdit)(QWidget* parent) = nullptr;
    // The current instance of the kind's list, through which its header dialog refreshes it.
    TransList* (*currentList)() = nullptr;
    TransEdit* (*currentEdit)() = nullptr;
    // Opens the counterpart's lookup over the header dialog (caption, caller identifier).
    void (*openLookup)(QWidget* parent, const QString& caption, const QString& pemanggil) = nullptr;
    // Registers the header dialog as that lookup's caller: the pick writes the name into the row 2 label
    // and the key into the counterpart field.
    void (*registerLookupCaller)(const QString& pemanggil) = nullptr;
    // Registers the line dialog as the sediaan picker's caller and, where it chooses them, the PBF and
    // principal lookups'.
    void (*registerLineLookupCallers)(const DocKind& kind) = nullptr;
};

// The table, in the order of the ribbon's buttons.
const std::array<DocKind, kDocKindCount>& docKinds();
const DocKind& docKind(DocKindId id);

// Statement texts of the document family.
namespace docsql {
QString list(const DocKind& k);
QString headerRead(const DocKind& k);
QString create(const DocKind& k);
QString change(const DocKind& k);
extern const QString kHapus;  // transaksi_master_hapus
}  // namespace docsql

// Every statement the document family sends, for the contract with the server.
QStringList documentStatements();

// Registers every header dialog as a caller of its counterpart's lookup and every line dialog as a caller of
// the sediaan picker (and of the supplier lookups where it chooses them).
void registerDocumentLookupCallers();
