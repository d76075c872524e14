#pragma once
#include <QDialog>
#include <QString>

#include "transactions/kinds.h"
#include "widgets/seams.h"

class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The header dialog of a document kind: counterpart, date, number and note of a new or existing
// document. Written once; each kind is a thin named class below. The list that opens it prepares it.
class TransEdit : public QDialog {
    Q_OBJECT
public:
    TransEdit(const DocKind& kind, QWidget* parent = nullptr);
    const DocKind& kind() const { return kind_; }

    QString jenis_transaksi;  // "tambah" or "ubah"
    QString unit_uuid;        // the owning unit
    QString trans_uuid;       // the document, for "ubah"
    // The counterpart key; each kind uses the one its counterpart names (the others stay empty).
    QString sumberdana_uuid;     // Stok Awal, Pengadaan, Alokasi Masuk
    QString unit_pengirim_uuid;  // Retur Masuk
    QString unittujuan_uuid;     // Alokasi Keluar
    QString unit_uuid_pbf;       // Retur Keluar
    QString& counterpartKey();

    QLabel* lbUnit = nullptr;
    QLabel* lbCounterpart = nullptr;  // lbSumberDana, lbUnitPengirim, lbUnitTujuan or lbNamaPBF
    QPushButton* btPilih = nullptr;   // btPilihSumberdana, btPilihUnitTujuan or btPilihPBF
    DateEdit* esdTanggalTransaksi = nullptr;
    QLineEdit* edSBBK = nullptr;
    QLineEdit* edKeterangan = nullptr;
    QPushButton* btSimpan = nullptr;
    QLabel* lbUser = nullptr;

    // What a lookup's pick writes into this dialog: the counterpart's name and key.
    void pickCounterpart(const QString& name, const QString& key);

public slots:
    void btSimpanClick();
    // The choose button of row 2, under the name the kind gives it.
    void btPilihSumberdanaClick() { chooseCounterpart(); }
    void btPilihUnitTujuanClick() { chooseCounterpart(); }
    void btPilihPBFClick() { chooseCounterpart(); }

private:
    void chooseCounterpart();
    const DocKind& kind_;
};

// The date as a document date is sent: the day chosen, at the fixed time 01:01:01.
QString documentDateText(const QDate& date);

class TftStokAwal_Edit : public TransEdit, public CurrentInstance<TftStokAwal_Edit> {
    Q_OBJECT
public:
    explicit TftStokAwal_Edit(QWidget* parent = nullptr) : TransEdit(docKind(DocKindId::StokAwal), parent) {}
};
class TftPengadaan_Edit : public TransEdit, public CurrentInstance<TftPengadaan_Edit> {
    Q_OBJECT
public:
    explicit TftPengadaan_Edit(QWidget* parent = nullptr) : TransEdit(docKind(DocKindId::Pengadaan), parent) {}
};
class TftAlokasiMasuk_Edit : public TransEdit, public CurrentInstance<TftAlokasiMasuk_Edit> {
    Q_OBJECT
public:
    explicit TftAlokasiMasuk_Edit(QWidget* parent = nullptr) : TransEdit(docKind(DocKindId::AlokasiMasuk), parent) {}
};
class TftReturMasuk_Edit : public TransEdit, public CurrentInstance<TftReturMasuk_Edit> {
    Q_OBJECT
public:
    explicit TftReturMasuk_Edit(QWidget* parent = nullptr) : TransEdit(docKind(DocKindId::ReturMasuk), parent) {}
};
class TftAlokasiKeluar_Edit : public TransEdit, public CurrentInstance<TftAlokasiKeluar_Edit> {
    Q_OBJECT
public:
    explicit TftAlokasiKeluar_Edit(QWidget* parent = nullptr) : TransEdit(docKind(DocKindId::AlokasiKeluar), parent) {}
};
class TftReturKeluar_Edit : public TransEdit, public CurrentInstance<TftReturKeluar_Edit> {
    Q_OBJECT
public:
    explicit TftReturKeluar_Edit(QWidget* parent = nullptr) : TransEdit(docKind(DocKindId::ReturKeluar), parent) {}
};
