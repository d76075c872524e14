#pragma once
// The lines of a document: the line list opened by "Detail" of a transaction list, written once for the six
// kinds. What differs per kind beyond the document table (kinds.h) is in the line table below.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

#include "transactions/kinds.h"
#include "transactions/translist.h"
#include "widgets/gridfill.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"

class QLabel;
class QLineEdit;
class QPushButton;
class LineEdit;
class StringGrid;
class TransDetail;

// The line side of a kind: docKind(id).line.
const LineKind& lineKind(DocKindId id);

// Statement texts of the line family.
namespace linesql {
// "CALL `name`(:a, :b)": the line list's own statements carry no trailing blank.
QString bare(const QString& procedure, const QStringList& params);
QString list(const DocKind& k);              // var_trans, var_nama
QString lineRead(const LineKind& l);         // var_uuid
QString detailHeaderRead(const DocKind& k);  // the header read of "Detail": var_uuid
QString quantityChange(const LineKind& l);   // var_transd_uuid, var_sed_qty, var_admin
extern const QString kHapus;                 // transaksi_detail_hapus
extern const QString kTambah;                // transaksi_detail_tambah, 11 parameters
extern const QString kUbah;                  // transaksi_detail_ubah, 12 parameters
}  // namespace linesql

// The refusal of "Tambah" on a document that is not in draft.
inline const QString kTambahHanyaDraft =
    QStringLiteral("Data sediaan hanya bisa ditambah ketika transaksi masih berstatus DRAFT!");

// Every statement the line family sends, for the contract with the server.
QStringList lineStatements();

// The inbound layout (17 columns, 3 fixed hidden) and the outbound layout (15 columns, 1 fixed hidden).
const GridLayout& lineGrid(LineFamily family);

// The line list of one document. The document is the current row of the transaction list that opened it.
class TransDetail : public PageScreen {
    Q_OBJECT
public:
    TransDetail(const DocKind& kind, QWidget* parent = nullptr);
    const DocKind& kind() const { return kind_; }
    const LineKind& lineKind() const { return line_; }
    bool inbound() const { return kind_.lineFamily == LineFamily::Inbound; }

    // The transaction list beneath, whose current row is the document.
    void setDocumentList(TransList* list) { list_ = list; }
    // Services to the line dialogs: the document key, the line key of the current row, the refresh.
    QString documentKey() const;
    QString currentLineKey() const;
    void runFilter() override { btFilterClick(); }

    // Header values, in the order the kind shows them.
    QLabel* lbNamaUnit = nullptr;
    QLabel* lbTanggal = nullptr;
    QLabel* lbSBBK = nullptr;
    QLabel* lbKeterangan = nullptr;
    QLabel* lbCounterpart = nullptr;  // lbSumberDana, lbNamaUnitPengirim, lbNamaUnitTujuan or lbNamaPBF
    QLabel* lbNominalObat = nullptr;
    QLabel* lbNominalKimia = nullptr;
    QLabel* lbNominalKeseluruhan = nullptr;
    QLineEdit* edKeyword = nullptr;
    QPushButton* btFilter = nullptr;
    StringGrid* sgData = nullptr;
    QPushButton* btTambah = nullptr;
    QPushButton* btUbah = nullptr;
    QPushButton* btHapus = nullptr;
    QPushButton* btExport = nullptr;  // saves the grid as a file
    QLabel* lbJumlah = nullptr;

public slots:
    void btFilterClick();
    void btTambahClick();
    void btUbahClick();
    void btHapusClick();

private:
    void buildHeader();
    void buildButtonBar();
    // A new line dialog of the kind with its title and the header values.
    LineEdit* newLineDialog(bool tambah);
    const DocKind& kind_;
    const LineKind& line_;
    QPointer<TransList> list_;
};

// "Detail" of a transaction list: sizes the kind's line list from the desktop, reads the document's header
// into it, lists its lines and shows it modally. Nothing is shown when the header read finds nothing.
void openDetail(TransList& list);

class TftStokAwal_Detail : public TransDetail, public CurrentInstance<TftStokAwal_Detail> {
    Q_OBJECT
public:
    explicit TftStokAwal_Detail(QWidget* parent = nullptr) : TransDetail(docKind(DocKindId::StokAwal), parent) {}
};
class TftPengadaan_Detail : public TransDetail, public CurrentInstance<TftPengadaan_Detail> {
    Q_OBJECT
public:
    explicit TftPengadaan_Detail(QWidget* parent = nullptr) : TransDetail(docKind(DocKindId::Pengadaan), parent) {}
};
class TftAlokasiMasuk_Detail : public TransDetail, public CurrentInstance<TftAlokasiMasuk_Detail> {
    Q_OBJECT
public:
    explicit TftAlokasiMasuk_Detail(QWidget* parent = nullptr)
        : TransDetail(docKind(DocKindId::AlokasiMasuk), parent) {}
};
class TftReturMasuk_Detail : public TransDetail, public CurrentInstance<TftReturMasuk_Detail> {
    Q_OBJECT
public:
    explicit TftReturMasuk_Detail(QWidget* parent = nullptr) : TransDetail(docKind(DocKindId::ReturMasuk), parent) {}
};
class TftAlokasiKeluar_Detail : public TransDetail, public CurrentInstance<TftAlokasiKeluar_Detail> {
    Q_OBJECT
public:
    explicit TftAlokasiKeluar_Detail(QWidget* parent = nullptr)
        : TransDetail(docKind(DocKindId::AlokasiKeluar), parent) {}
};
class TftReturKeluar_Detail : public TransDetail, public CurrentInstance<TftReturKeluar_Detail> {
    Q_OBJECT
public:
    explicit TftReturKeluar_Detail(QWidget* parent = nullptr) : TransDetail(docKind(DocKindId::ReturKeluar), parent) {}
};
