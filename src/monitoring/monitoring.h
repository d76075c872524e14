#pragma once
// The stock dashboard "Monitoring" of the login unit: the documents waiting for approval per kind with the
// oldest one's age, the batches expired and expiring within 3 months with their value, the sediaan out of
// stock, and the value received and issued per month over the last 12 months as a chart. Each figure group
// is one call of its `monitoring_...` procedure; "today" is the clock seam's day. Each figure opens the
// screen behind it, through the ribbon's command of that screen, with the filter that shows what it counts;
// the figures are read again when that screen closes.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "widgets/pagescreen.h"
#include "widgets/seams.h"

class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace monitoring {

inline const QString kCaption = QStringLiteral("Monitoring");

// Opening a screen from the dashboard as its ribbon command opens it (named by its class): `prepare` runs on
// the new screen after its starting values, and the screen's filter then runs. The program installs the
// ribbon's launcher (commands::launch). False when no command opens such a screen.
using Prepare = std::function<void(PageScreen*)>;
using Opener = std::function<bool(const QString& screenClass, QWidget* parent, const Prepare& prepare)>;
void setOpener(Opener opener);

// The figures as read.
struct Waiting {
    QString code;     // kind code: "pengadaan"
    int count = 0;
    QString oldest;      // dd-mm-yyyy, empty when none waits
    QDate oldestDate;    // the oldest one's day
    QDate newestDate;    // the newest one's day
    QString ageDays;     // days from the oldest one to today, as text
};
struct Expiry {
    int batches = 0;
    qint64 quantity = 0;
    qint64 cents = 0;  // the value in whole cents
};
struct Month {
    QDate first;            // the month's first day
    double in = 0, out = 0;  // rupiah, for the chart's bars
    QString inText, outText;
};

}  // namespace monitoring

// Every statement the dashboard sends.
QStringList monitoringStatements();

class TfrMonitoring : public PageScreen, public CurrentInstance<TfrMonitoring> {
    Q_OBJECT
public:
    explicit TfrMonitoring(QWidget* parent = nullptr);

    // The dashboard's filter: reads every figure group (stopping at the first failure) and shows them.
    void runFilter() override { refresh(); }

    QLabel* lbHari = nullptr;
    QPushButton* btPerbarui = nullptr;
    // Documents waiting for approval, one button per kind in the ribbon's order.
    std::array<QPushButton*, 6> btDokumen{};
    QPushButton* btKedaluwarsa = nullptr;
    QPushButton* btTigaBulan = nullptr;
    QPushButton* btStokHabis = nullptr;
    QChartView* chNilai = nullptr;
    QBarSet* bsMasuk = nullptr;
    QBarSet* bsKeluar = nullptr;

    const std::vector<monitoring::Waiting>& waiting() const { return waiting_; }
    const monitoring::Expiry& expired() const { return expired_; }
    const monitoring::Expiry& expiringSoon() const { return soon_; }
    int outOfStock() const { return outOfStock_; }
    const std::vector<monitoring::Month>& months() const { return months_; }
    // The row of a kind (DocKindId's order), or null before the first read.
    const monitoring::Waiting* waitingOf(int kindIndex) const;
    // The chart's category captions: "Jan 2026", ...
    QStringList monthCaptions() const;

public slots:
    void refresh();
    // The screens behind the figures.
    void openWaiting(int kindIndex);
    void openExpiry(bool alreadyExpired);
    void openOutOfStock();
    void openMonth(int index);

private:
    void showFigures();
    void open(const QString& screenClass, const monitoring::Prepare& prepare);
    QDate today_;
    std::vector<monitoring::Waiting> waiting_;
    monitoring::Expiry expired_, soon_;
    int outOfStock_ = 0;
    std::vector<monitoring::Month> months_;
    QBarSeries* series_ = nullptr;
    QChart* chart_ = nullptr;
};
