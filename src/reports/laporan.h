#pragma once
// The report screen "Laporan": a report chooser, each report's filters, one call of the report's
// procedure for the login unit, the result in the grid with its count label and the report's totals.
// The reports are one table (`reportSpecs`), a row each holding the procedure, its parameters and the
// grid's columns.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <vector>

#include "widgets/gridfill.h"
#include "widgets/pagescreen.h"
#include "widgets/seams.h"

class DateEdit;
class QTextDocument;
class StringGrid;

enum class ReportId { StokBatch = 0, KartuStok = 1, Mutasi = 2, StokHabis = 3 };

struct ReportSpec {
    ReportId id;
    QString name;       // the chooser's item
    QString procedure;  // laporan_...
    QStringList params;
    GridLayout grid;
    bool period = false;  // takes the period's start and end dates
    QString statement() const;
};

// Every report, in the chooser's order.
const std::vector<ReportSpec>& reportSpecs();
// Every statement the report screen sends.
QStringList reportStatements();

// The expiry states of "Stok per Batch" as the server names them, and the background each is shown on.
inline const QStringList kExpiryStates{QStringLiteral("Kedaluwarsa"), QStringLiteral("< 3 bulan"),
                                       QStringLiteral("< 6 bulan"), QStringLiteral("Aman")};
QColor expiryColour(const QString& state);

// Quantities and rupiah for the totals: whole units and cents from the server's plain numbers, and the
// Indonesian way of showing them ("1.250", "Rp. 12.500,00").
qint64 quantityOf(const QString& plain);
qint64 centsOf(const QString& plainDecimal);
QString quantityText(qint64 n);
QString rupiahText(qint64 cents);

class TfrLaporan : public PageScreen, public CurrentInstance<TfrLaporan> {
    Q_OBJECT
public:
    explicit TfrLaporan(QWidget* parent = nullptr);

    // The ribbon command: the period is the current month; nothing is read before "Tampilkan".
    void setStartingValues(const QString& startDateText) override;
    bool filtersOnOpen() const override { return false; }
    void runFilter() override { btTampilkanClick(); }

    const ReportSpec& current() const;
    // Chooses a report as the chooser does.
    void choose(ReportId id);

    QComboBox* cbLaporan = nullptr;
    QStackedWidget* stFilter = nullptr;
    // Stok per Batch
    QLineEdit* edKeyword = nullptr;
    QLineEdit* edJenis = nullptr;
    QLineEdit* edSumberDana = nullptr;
    QLineEdit* edProgram = nullptr;
    QComboBox* cbStatusEd = nullptr;
    // Kartu Stok: the sediaan chosen in the sediaan lookup (its name and key), and an optional batch
    QPushButton* btPilihSediaan = nullptr;
    QLabel* lbNamaSediaan = nullptr;
    QString sediaan_uuid;
    QLineEdit* edBatch = nullptr;
    // Stok Habis
    QLineEdit* edKeywordHabis = nullptr;
    // Kartu Stok and Mutasi Persediaan
    QWidget* pnPeriode = nullptr;
    DateEdit* esdAwal = nullptr;
    DateEdit* esdAkhir = nullptr;

    QPushButton* btTampilkan = nullptr;
    StringGrid* sgData = nullptr;
    QLabel* lbJumlah = nullptr;
    QLabel* lbTotal = nullptr;
    QPushButton* btExport = nullptr;  // saves the report as shown
    QPushButton* btCetak = nullptr;   // prints the report as shown

public slots:
    // Checks the chosen report's filters, runs its one call and fills the grid, the count and the totals.
    void btTampilkanClick();
    void btPilihSediaanClick();
    void cbLaporanChange(int index);
    void btCetakClick();

public:
    // The report as shown, as a printable document: its name, the unit, the sediaan and the period where
    // they apply, the grid and the totals.
    void compose(QTextDocument& doc) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString totalsText() const;
};

// The lookup callers of the report screen (the sediaan of "Kartu Stok").
void registerReportLookupCallers();
