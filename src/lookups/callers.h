#pragma once
// The caller protocol of every lookup: one table of callers, keyed by the lookup class and the caller
// identifier (`pemanggil`), compared exactly and case-sensitively. A row names the caller class and what a
// pick writes into that class's current instance (the most recently created screen of the class).
//
// Registering a caller (done by the caller's own source file, never by editing the lookups):
//
//   // A simple lookup: the name (column 2 of the picked row) into a label, the key (column 0) into a field.
//   lookup::registerCaller<TfPilihSumberDana, TftPengadaan_Edit>(
//       "ftPengadaan_Edit", &TftPengadaan_Edit::lbSumberDana, &TftPengadaan_Edit::sumberdana_uuid);
//
//   // The name into a check box caption after a fixed text:
//   lookup::registerCaller<TfPilihProgram, TfmSediaan_Edit>(
//       "TfmSediaan_Edit", &TfmSediaan_Edit::chkObatProgram, &TfmSediaan_Edit::program_uuid, "Obat Program - ");
//
//   // Any table of values: each entry a place in the caller and the columns of the picked row that fill
//   // it (several columns are joined by one blank). Places: lookup::text(&C::someLabelOrButton, prefix),
//   // lookup::field(&C::some_uuid), or any callable void(C&, const QString&).
//   lookup::registerCaller<TfPilihSediaan, C>("ftX_Detail_Edit", {{lookup::text(&C::lbNamaSediaan), {2}},
//                                                                 {lookup::field(&C::sediaan_uuid), {0}}});
//
//   (The sediaan picker's callers use registerCatalogueCaller / registerStockCaller of pilihsediaan.h,
//   which also give the picker its search mode.)
//
// Where: in a registration function of the caller's family (registerSediaanLookupCallers, ...), which the
// program calls once at start-up (startup::registerLookupCallers), so no row depends on a static initialiser
// that the linker may leave out of the program.
//
// The caller class must derive from CurrentInstance<C> (seams.h): the write goes to C::instance(), and
// nothing is written when there is none. Registering the same lookup and identifier again replaces the
// row. An identifier without a row (or empty) writes nothing; the lookup still closes.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class StringGrid;

namespace lookup {

// The grid row a pick takes its values from: the grid's current row at the moment of the pick.
class PickedRow {
public:
    PickedRow(const StringGrid* grid, int row) : grid_(grid), row_(row) {}
    // The cell's text; empty for a column or row the grid does not have (a pick on an empty result).
    QString cell(int col) const;
    // The cells joined by one blank.
    QString join(const std::vector<int>& cols) const;

private:
    const StringGrid* grid_;
    int row_;
};

// A place in the caller that receives one text.
template <class C>
using Place = std::function<void(C&, const QString&)>;

// The caption of a label, button or check box member, after a fixed prefix.
template <class C, class W>
Place<C> text(W* C::*member, QString prefix = {}) {
    return [member, prefix](C& c, const QString& t) {
        if (W* w = c.*member) w->setText(prefix + t);
    };
}

// A string field of the caller (the record keys: jenis_uuid, sumberdana_uuid, ...).
template <class C>
Place<C> field(QString C::*member) {
    return [member](C& c, const QString& t) { c.*member = t; };
}

// One value written by a pick: the place and the columns of the picked row.
template <class C>
struct Write {
    Place<C> into;
    std::vector<int> columns;
};

// A row of the caller table, type-erased.
struct CallerRow {
    QString lookup;     // class name of the lookup: "TfPilihJenis", ..., "TfPilihSediaan"
    QString pemanggil;  // the caller identifier, matched exactly
    QString caller;     // class name of the caller, for reading the table
    int mode = 0;       // the lookup's own use of the row (the sediaan picker's search mode); 0 otherwise
    std::function<void(const PickedRow&)> write;  // writes into the caller's current instance, if any
};

void addRow(CallerRow row);
// The row for this lookup and identifier, or null.
const CallerRow* findCaller(const QString& lookupClass, const QString& pemanggil);
// Every identifier registered for the lookup, in registration order.
QStringList callerIds(const QString& lookupClass);
// Writes the picked row into the caller named by `pemanggil`; false when the identifier has no row.
bool writeBack(const QString& lookupClass, const QString& pemanggil, const PickedRow& row);

// Registers what a pick in lookup L writes into the current instance of caller class C.
template <class L, class C>
void registerCaller(const QString& pemanggil, std::vector<Write<C>> writes, int mode = 0) {
    addRow({QString::fromLatin1(L::staticMetaObject.className()), pemanggil,
            QString::fromLatin1(C::staticMetaObject.className()), mode,
            [writes = std::move(writes)](const PickedRow& r) {
                C* c = C::instance();
                if (!c) return;
                for (const Write<C>& w : writes) w.into(*c, r.join(w.columns));
            }});
}

// The simple lookups' row: the name (column 2) into a label or check box caption (after `prefix`), the key
// (column 0) into a string field.
template <class L, class C, class W>
void registerCaller(const QString& pemanggil, W* C::*nameWidget, QString C::*keyField, const QString& prefix = {}) {
    registerCaller<L, C>(pemanggil, {{text(nameWidget, prefix), {2}}, {field(keyField), {0}}});
}

}  // namespace lookup
