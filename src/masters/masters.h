#pragma once
// The master data screens: units, kinds, units of measure, programmes, funding sources, substances,
// wholesalers and manufacturers. Each is a thin named class over the generic list screen and edit dialog
// (masterscreen.h); their differences live in one descriptor each (masters.cpp).
#include <QStringList>

#include "masters/masterscreen.h"
#include "widgets/seams.h"

class TfmUnit : public MasterList, public CurrentInstance<TfmUnit> {
    Q_OBJECT
public:
    explicit TfmUnit(QWidget* parent = nullptr);
};
class TfmUnit_Edit : public MasterEdit, public CurrentInstance<TfmUnit_Edit> {
    Q_OBJECT
public:
    explicit TfmUnit_Edit(QWidget* parent = nullptr);
};

class TfmJenis : public MasterList, public CurrentInstance<TfmJenis> {
    Q_OBJECT
public:
    explicit TfmJenis(QWidget* parent = nullptr);
};
class TfmJenis_Edit : public MasterEdit, public CurrentInstance<TfmJenis_Edit> {
    Q_OBJECT
public:
    explicit TfmJenis_Edit(QWidget* parent = nullptr);
};

class TfmSatuan : public MasterList, public CurrentInstance<TfmSatuan> {
    Q_OBJECT
public:
    explicit TfmSatuan(QWidget* parent = nullptr);
};
class TfmSatuan_Edit : public MasterEdit, public CurrentInstance<TfmSatuan_Edit> {
    Q_OBJECT
public:
    explicit TfmSatuan_Edit(QWidget* parent = nullptr);
};

class TfmProgram : public MasterList, public CurrentInstance<TfmProgram> {
    Q_OBJECT
public:
    explicit TfmProgram(QWidget* parent = nullptr);
};
class TfmProgram_Edit : public MasterEdit, public CurrentInstance<TfmProgram_Edit> {
    Q_OBJECT
public:
    explicit TfmProgram_Edit(QWidget* parent = nullptr);
};

// Its buttons are CnSpeedButton1 ("Tambah"), CnSpeedButton2 ("Ubah") and CnSpeedButton3 ("Hapus").
class TfmSumberDana : public MasterList, public CurrentInstance<TfmSumberDana> {
    Q_OBJECT
public:
    explicit TfmSumberDana(QWidget* parent = nullptr);
public slots:
    void CnSpeedButton1Click() { btTambahClick(); }
    void CnSpeedButton2Click() { btUbahClick(); }
    void CnSpeedButton3Click() { btHapusClick(); }
};
class TfmSumberdana_Edit : public MasterEdit, public CurrentInstance<TfmSumberdana_Edit> {
    Q_OBJECT
public:
    explicit TfmSumberdana_Edit(QWidget* parent = nullptr);
};

class TfmBahan : public MasterList, public CurrentInstance<TfmBahan> {
    Q_OBJECT
public:
    explicit TfmBahan(QWidget* parent = nullptr);
};
class TfmBahan_Edit : public MasterEdit, public CurrentInstance<TfmBahan_Edit> {
    Q_OBJECT
public:
    explicit TfmBahan_Edit(QWidget* parent = nullptr);
};

class TfmPBF : public MasterList, public CurrentInstance<TfmPBF> {
    Q_OBJECT
public:
    explicit TfmPBF(QWidget* parent = nullptr);
};
class TfmPBF_Edit : public MasterEdit, public CurrentInstance<TfmPBF_Edit> {
    Q_OBJECT
public:
    explicit TfmPBF_Edit(QWidget* parent = nullptr);
};

// Its buttons are CnSpeedButton1 ("Tambah"), CnSpeedButton2 ("Ubah") and CnSpeedButton3 ("Hapus").
class TfmPrincipal : public MasterList, public CurrentInstance<TfmPrincipal> {
    Q_OBJECT
public:
    explicit TfmPrincipal(QWidget* parent = nullptr);
public slots:
    void CnSpeedButton1Click() { btTambahClick(); }
    void CnSpeedButton2Click() { btUbahClick(); }
    void CnSpeedButton3Click() { btHapusClick(); }
};
class TfmPrincipal_Edit : public MasterEdit, public CurrentInstance<TfmPrincipal_Edit> {
    Q_OBJECT
public:
    explicit TfmPrincipal_Edit(QWidget* parent = nullptr);
};

// Every statement the master screens send.
QStringList masterStatements();
