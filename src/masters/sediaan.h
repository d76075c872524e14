#pragma once
// The sediaan catalogue: its list screen (add and delete only) and its add dialog, on the generic master
// screens (masterscreen.h). The dialog chooses the kind, the unit of measure and the programme in lookups,
// which write the chosen name and key into it through the caller table (lookups/callers.h) under the
// identifier "TfmSediaan_Edit".
#include <QStringList>

#include "masters/masterscreen.h"
#include "widgets/seams.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class IntegerBox;

class TfmSediaan : public MasterList, public CurrentInstance<TfmSediaan> {
    Q_OBJECT
public:
    explicit TfmSediaan(QWidget* parent = nullptr);
};

class TfmSediaan_Edit : public MasterEdit, public CurrentInstance<TfmSediaan_Edit> {
    Q_OBJECT
public:
    explicit TfmSediaan_Edit(QWidget* parent = nullptr);

    // The caller identifier this dialog gives its lookups.
    static inline const QString kPemanggil = QStringLiteral("TfmSediaan_Edit");

    // The chosen records' keys are the dialog's text fields `jenis_uuid`, `satuan_uuid` and `program_uuid`
    // (field() / setField()), empty in a new dialog.

    QLineEdit* edNama = nullptr;
    QPushButton* btPilihJenis = nullptr;
    QLabel* lbJenis = nullptr;
    QPushButton* btPilihSatuan = nullptr;
    QLabel* lbSatuan = nullptr;
    IntegerBox* edDosis = nullptr;
    QLineEdit* edNUSP = nullptr;
    QComboBox* cbPrioritas = nullptr;
    QComboBox* cbKlasifikasi = nullptr;
    QCheckBox* chkGenerik = nullptr;
    QCheckBox* chkObatPokok = nullptr;
    QCheckBox* chkNarkotika = nullptr;
    QCheckBox* chkPsikotropika = nullptr;
    QCheckBox* chkObatProgram = nullptr;
    QPushButton* RzButton3 = nullptr;

public slots:
    void btPilihJenisClick();
    void btPilihSatuanClick();
    // Runs on every change of the box's state, also the changes it makes itself.
    void chkObatProgramClick();
    void RzButton3Click() { btSimpanClick(); }
};

// Every statement the sediaan screens send.
QStringList sediaanStatements();

// Registers what the kind, unit-of-measure and programme lookups write into the sediaan edit dialog.
void registerSediaanLookupCallers();
