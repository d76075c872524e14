#pragma once
// The sediaan picker of the line dialogs, in catalogue mode (the inbound line dialogs) or unit-stock mode
// (the outbound ones that take a batch from the login unit's stock). The caller identifier chooses both
// the mode and what is written back; the line dialogs register themselves at start-up
// (registerLineLookupCallers):
//
//   lookup::registerCatalogueCaller<TftPengadaan_Detail_Edit>("ftPengadaan_Detail_Edit");
//
// and opens the picker with lookup::show<TfPilihSediaan>(this, "Pilih Sediaan", "ftPengadaan_Detail_Edit").
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "lookups/callers.h"
#include "lookups/picker.h"
#include "server/statement.h"
#include "widgets/gridfill.h"
#include "widgets/seams.h"

class StringGrid;

enum class SediaanMode { Catalogue = 1, Stock = 2 };

class TfPilihSediaan : public PickerDialog, public CurrentInstance<TfPilihSediaan> {
    Q_OBJECT
public:
    explicit TfPilihSediaan(QWidget* parent = nullptr);

    static inline const QString kCatalogueCall = callText(QStringLiteral("pilihSediaan"), {QStringLiteral("var_a")});
    static inline const QString kStockCall =
        callText(QStringLiteral("pilihSediaan_unit_Now"), {QStringLiteral("var_unit"), QStringLiteral("var_a")});
    static QStringList statements() { return {kCatalogueCall, kStockCall}; }
    static const GridLayout& layoutFor(SediaanMode mode);
    static QString countTitle(int n) {
        return QStringLiteral("Pilih Data Sediaan | Jumlah data ") + QString::number(n) + u' ';
    }

    QLineEdit* edKeyword = nullptr;
    QPushButton* btCari = nullptr;
    StringGrid* sgData = nullptr;
    QPushButton* btPilih = nullptr;

    void search() override { btCariClick(); }

public slots:
    // Runs the search of the caller's mode and refills the grid and the title.
    void btCariClick();
    // Writes the current row into the caller and closes.
    void btPilihClick();
    void sgDataDblClick() { btPilihClick(); }
    // Enter in the keyword searches; Up and Down move the current row within the records.
    // Each returns whether it handled the key.
    bool edKeywordKeyPress(int key);
    bool edKeywordKeyDown(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace lookup {

// An inbound line dialog: the name into `lbNamaSediaan`, the key into `sediaan_uuid`.
template <class C>
void registerCatalogueCaller(const QString& pemanggil) {
    registerCaller<TfPilihSediaan, C>(pemanggil,
                                      {
                                          {text(&C::lbNamaSediaan), {2}},
                                          {field(&C::sediaan_uuid), {0}},
                                      },
                                      int(SediaanMode::Catalogue));
}

// An outbound line dialog that takes a batch of the login unit's stock: the row's batch, expiry, price,
// funding source and quantity with its unit of measure.
template <class C>
void registerStockCaller(const QString& pemanggil) {
    registerCaller<TfPilihSediaan, C>(pemanggil,
                                      {
                                          {text(&C::lbNamaSediaan), {2}},
                                          {field(&C::sediaan_uuid), {0}},
                                          {field(&C::sumberdana_uuid), {9}},
                                          {text(&C::lbKodeBatch), {3}},
                                          {text(&C::lbSumberDana), {8}},
                                          {text(&C::lbHargaPerolehan), {5}},
                                          {text(&C::lbTanggalKadaluarsa), {4}},
                                          {text(&C::lbJumlahStok), {6, 12}},
                                      },
                                      int(SediaanMode::Stock));
}

}  // namespace lookup
