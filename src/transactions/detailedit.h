#pragma once
// The line dialogs: the inbound one (Stok Awal, Pengadaan, Alokasi Masuk: a typed line with its prices) and
// the outbound one (Retur Masuk, Alokasi Keluar, Retur Keluar: a batch of the login unit's stock and a
// quantity), each written once; every kind is a thin named class below. The line list creates a dialog,
// gives it its mode, title and header values, loads the line for "ubah" and shows it.
#include <QDialog>
#include <QString>
#include <optional>

#include "transactions/kinds.h"
#include "transactions/lines.h"
#include "widgets/seams.h"

class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class IntegerBox;
class QTabWidget;
class QVBoxLayout;
class QGridLayout;
class Query;

// Numbers as the line dialogs read, show and send them, with "." whatever the desktop's locale.
namespace linenum {
// The text read as a number: optional sign, digits with at most one ".", an optional exponent, blanks around
// allowed; nothing else (no thousands separators, no ",", no "inf" or "nan").
std::optional<long double> parse(const QString& text);
// The shortest decimal form with at most 15 significant digits; an exponent ("1E20", "1E-5") only for very
// large or very small magnitudes.
QString general(long double value);
// Exactly two decimals, rounded: "1250.00".
QString fixed2(long double value);
}  // namespace linenum

// What both line dialogs have: the mode, the line and sediaan keys, the header values, the sediaan choice,
// "Simpan", the page tab and the "Tutup" bar.
class LineEdit : public QDialog {
    Q_OBJECT
public:
    LineEdit(const DocKind& kind, QWidget* parent);
    const DocKind& kind() const { return kind_; }
    const LineKind& lineKind() const { return line_; }

    QString jenis_transaksi;  // "tambah" or "ubah"
    QString transd_uuid;      // the line being changed
    QString sediaan_uuid;     // the chosen sediaan

    QTabWidget* pg1 = nullptr;
    QLabel* lbNamaUnit = nullptr;
    QLabel* lbTanggal = nullptr;
    QLabel* lbSBBK = nullptr;
    QLabel* lbKeterangan = nullptr;
    QLabel* lbCounterpart = nullptr;  // lbSumberDana (inbound), lbUnitTujuan or lbUnitPengirim (outbound)
    QPushButton* btPilihSediaan = nullptr;
    QLabel* lbNamaSediaan = nullptr;
    QPushButton* btSimpan = nullptr;
    QPushButton* btTutup = nullptr;

    QString pageCaption() const;
    void setPageCaption(const QString& caption);

    // Loads the line read by the line list ("ubah"). Every value is read before anything is written, so a
    // value that cannot be converted throws and leaves the dialog as it was.
    virtual void load(const Query& q) = 0;

public slots:
    void btPilihSediaanClick();
    virtual void btSimpanClick() = 0;

protected:
    // The line list beneath (the current one of the kind), for the document key and the refresh.
    TransDetail* detail() const { return line_.currentDetail ? line_.currentDetail() : nullptr; }
    // A caption and its value on the next row of the page.
    void addRow(const QString& caption, QWidget* value);
    void addRow(QWidget* left, QWidget* value);
    void addSeparator();
    // After a successful save: the line list lists again, then the dialog closes.
    void saved();
    QLabel* headerLabel(const QString& name);
    QGridLayout* grid_ = nullptr;
    int row_ = 0;

private:
    const DocKind& kind_;
    const LineKind& line_;
};

class InboundLineEdit : public LineEdit {
    Q_OBJECT
public:
    InboundLineEdit(const DocKind& kind, QWidget* parent);

    QString pbf_uuid;
    QString principal_uuid;

    QPushButton* btPilihPBF = nullptr;
    QLabel* lbNamaPBF = nullptr;
    QPushButton* btPilihPrincipal = nullptr;
    QLabel* lbNamaPrincipal = nullptr;
    QLineEdit* edKodeBatch = nullptr;
    DateEdit* esdTanggalKadaluarsa = nullptr;
    IntegerBox* edJumlah = nullptr;
    QLineEdit* edHargaFaktur = nullptr;
    QLineEdit* edAtribusi = nullptr;
    QPushButton* btHitung = nullptr;
    QLabel* lbNilaiAtribusi = nullptr;
    QLabel* lbHargaPerolehan = nullptr;

    void load(const Query& q) override;
    // The price computation; false (with an error message, the focus on the edit) when the unit price or the
    // attribution is not a number.
    bool hitung();

public slots:
    void btHitungClick() { hitung(); }
    void btPilihPBFClick();
    void btPilihPrincipalClick();
    void btSimpanClick() override;

private:
    std::optional<long double> numberOf(QLineEdit* edit, const QString& caption);
    // Whether the number in the edit lies between 0 and what the column holds; if not, an error naming the
    // field, with the focus in the edit.
    bool withinRange(QLineEdit* edit, const QString& caption, long double maximum, const QString& maximumText);
};

class OutboundLineEdit : public LineEdit {
    Q_OBJECT
public:
    OutboundLineEdit(const DocKind& kind, QWidget* parent);

    QString sumberdana_uuid;  // the chosen batch's funding source

    QLabel* lbKodeBatch = nullptr;
    QLabel* lbSumberDana = nullptr;
    QLabel* lbHargaPerolehan = nullptr;
    QLabel* lbTanggalKadaluarsa = nullptr;
    QLabel* lbJumlahStok = nullptr;
    IntegerBox* edJumlahDiproses = nullptr;

    void load(const Query& q) override;

public slots:
    void btSimpanClick() override;
};

class TftStokAwal_Detail_Edit : public InboundLineEdit, public CurrentInstance<TftStokAwal_Detail_Edit> {
    Q_OBJECT
public:
    explicit TftStokAwal_Detail_Edit(QWidget* parent = nullptr)
        : InboundLineEdit(docKind(DocKindId::StokAwal), parent) {}
};
class TftPengadaan_Detail_Edit : public InboundLineEdit, public CurrentInstance<TftPengadaan_Detail_Edit> {
    Q_OBJECT
public:
    explicit TftPengadaan_Detail_Edit(QWidget* parent = nullptr)
        : InboundLineEdit(docKind(DocKindId::Pengadaan), parent) {}
};
class TftAlokasiMasuk_Detail_Edit : public InboundLineEdit, public CurrentInstance<TftAlokasiMasuk_Detail_Edit> {
    Q_OBJECT
public:
    explicit TftAlokasiMasuk_Detail_Edit(QWidget* parent = nullptr)
        : InboundLineEdit(docKind(DocKindId::AlokasiMasuk), parent) {}
};
class TftReturMasuk_Detail_Edit : public OutboundLineEdit, public CurrentInstance<TftReturMasuk_Detail_Edit> {
    Q_OBJECT
public:
    explicit TftReturMasuk_Detail_Edit(QWidget* parent = nullptr)
        : OutboundLineEdit(docKind(DocKindId::ReturMasuk), parent) {}
};
class TftAlokasiKeluar_Detail_Edit : public OutboundLineEdit, public CurrentInstance<TftAlokasiKeluar_Detail_Edit> {
    Q_OBJECT
public:
    explicit TftAlokasiKeluar_Detail_Edit(QWidget* parent = nullptr)
        : OutboundLineEdit(docKind(DocKindId::AlokasiKeluar), parent) {}
};
// Also created hidden at start-up, before any line list exists.
class TftReturKeluar_Detail_Edit : public OutboundLineEdit, public CurrentInstance<TftReturKeluar_Detail_Edit> {
    Q_OBJECT
public:
    explicit TftReturKeluar_Detail_Edit(QWidget* parent = nullptr)
        : OutboundLineEdit(docKind(DocKindId::ReturKeluar), parent) {}
};
