#pragma once
#include <QString>

#include "transactions/kinds.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"

class QAction;
class QCheckBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StringGrid;

// The transaction list of a document kind: the documents of the login unit within a date range,
// narrowed by number and note; add, change, delete, the lines ("Detail") and the status menu.
// Written once; each kind is a thin named class below.
class TransList : public PageScreen {
    Q_OBJECT
public:
    TransList(const DocKind& kind, QWidget* parent = nullptr);
    const DocKind& kind() const { return kind_; }

    // Document filter: empty number and note, the three status boxes ticked, the start date parsed from
    // the text ("01/01/2024", day first), the end date now.
    void setStartingValues(const QString& startDateText) override;
    void runFilter() override { btFilterClick(); }

    // The selected document: column 0 of the grid's current row, and its document number.
    QString selectedKey() const;
    QString selectedNumber() const;
    // The status filter from the hidden boxes: "0", then ",1", ",2", ",3" for each ticked box.
    QString statusFilter() const;

    DateEdit* esdAwal = nullptr;
    DateEdit* esdAkhir = nullptr;
    QLineEdit* edSBBK = nullptr;
    QLineEdit* edKeterangan = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btFilter = nullptr;
    QLabel* lbStatus = nullptr;
    QCheckBox* chk1 = nullptr;
    QCheckBox* chk2 = nullptr;
    QCheckBox* chk3 = nullptr;
    StringGrid* sgData = nullptr;
    QPushButton* btTambah = nullptr;
    QPushButton* btUbah = nullptr;
    QPushButton* btHapus = nullptr;
    QPushButton* btDetail = nullptr;
    QPushButton* btStatus = nullptr;
    QPushButton* btCetak = nullptr;  // prints the selected document as its unit's note
    QPushButton* btExport = nullptr;  // saves the grid as a file
    QLabel* lbJumlah = nullptr;

    // The status menu.
    QMenu* pmUpdateStatus = nullptr;
    QAction* Draft1 = nullptr;
    QAction* Draft2 = nullptr;
    QAction* Ditolak2 = nullptr;  // separator
    QAction* Ditolak1 = nullptr;

public slots:
    void btFilterClick();
    void btTambahClick();
    void btUbahClick();
    void btHapusClick();
    // Opens the document's line list; the line list arrives with the lines of the documents.
    void btDetailClick();
    void btStatusClick();
    void btCetakClick();
    void btn1Click();
    void btn2Click();
    void Draft1Click();
    void Draft2Click();
    void Ditolak1Click();

private:
    void buildFilterPanel();
    void buildButtonBar();
    void buildStatusMenu();
    void changeStatus(const QString& confirmation, const QString& code);
    const DocKind& kind_;
};

// The named lists: one thin class per kind, so each has its own current instance.

class TftStokAwal : public TransList, public CurrentInstance<TftStokAwal> {
    Q_OBJECT
public:
    explicit TftStokAwal(QWidget* parent = nullptr) : TransList(docKind(DocKindId::StokAwal), parent) {}
};
class TftPengadaan : public TransList, public CurrentInstance<TftPengadaan> {
    Q_OBJECT
public:
    explicit TftPengadaan(QWidget* parent = nullptr) : TransList(docKind(DocKindId::Pengadaan), parent) {}
};
class TftAlokasiMasuk : public TransList, public CurrentInstance<TftAlokasiMasuk> {
    Q_OBJECT
public:
    explicit TftAlokasiMasuk(QWidget* parent = nullptr) : TransList(docKind(DocKindId::AlokasiMasuk), parent) {}
};
class TftReturMasuk : public TransList, public CurrentInstance<TftReturMasuk> {
    Q_OBJECT
public:
    explicit TftReturMasuk(QWidget* parent = nullptr) : TransList(docKind(DocKindId::ReturMasuk), parent) {}
};
class TftAlokasiKeluar : public TransList, public CurrentInstance<TftAlokasiKeluar> {
    Q_OBJECT
public:
    explicit TftAlokasiKeluar(QWidget* parent = nullptr) : TransList(docKind(DocKindId::AlokasiKeluar), parent) {}
};
class TftReturKeluar : public TransList, public CurrentInstance<TftReturKeluar> {
    Q_OBJECT
public:
    explicit TftReturKeluar(QWidget* parent = nullptr) : TransList(docKind(DocKindId::ReturKeluar), parent) {}
};
