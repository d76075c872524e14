/*
 * Builds the stock dashboard and keeps its figures. refresh() runs the four figure procedures in
 * turn on the system connection and collects their rows into locals. Only when all four succeed
 * does it store them in the screen's members, which showFigures() turns into button captions and
 * the monthly bar chart. Each figure button and each bar goes through open(), which hands a
 * Prepare callback to the launcher installed by setOpener(); the callback sets the new screen's
 * filter, and a true result reads the figures again. The constructor draws the empty figures once,
 * before any read.
 */
#include "monitoring/monitoring.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QValueAxis>

#include "reports/laporan.h"
#include "server/query.h"
#include "server/statement.h"
#include "services/operation.h"
#include "services/session.h"
#include "transactions/kinds.h"
#include "transactions/translist.h"
#include "widgets/controls.h"
#include "widgets/dateedit.h"

namespace monitoring {
namespace {

// The one launcher shared by every dashboard. It is a function-local static, so it exists on first
// use and stays empty until setOpener() fills it; open() does nothing while it is empty.
Opener& opener() {
    static Opener o;
    return o;
}

// The day format sent as var_hari and used to parse the date columns, so sending and reading
// agree.
const QString kIso = QStringLiteral("yyyy-MM-dd");

// The procedures, each one figure group.
const QString kDokumen = callText(QStringLiteral("monitoring_dokumen"), {"var_unit", "var_hari"});
// Built once as call texts. monitoringStatements() lists these same four, and refresh() binds the
// parameter names given here by name.
const QString kKedaluwarsa = callText(QStringLiteral("monitoring_kedaluwarsa"), {"var_unit", "var_hari"});
const QString kStokHabis = callText(QStringLiteral("monitoring_stok_habis"), {"var_unit"});
const QString kNilaiBulanan = callText(QStringLiteral("monitoring_nilai_bulanan"), {"var_unit", "var_hari"});

QString text(const Query& q, const char* column) {
    return q.fieldByName(QString::fromLatin1(column)).asString();
}

}  // namespace

// Replaces the shared launcher for all dashboards; an empty function turns every figure click into
// a no-op.
void setOpener(Opener o) {
    opener() = std::move(o);
}

}  // namespace monitoring

// The statements the dashboard sends, in the order refresh() runs them.
QStringList monitoringStatements() {
    using namespace monitoring;
    return {kDokumen, kKedaluwarsa, kStokHabis, kNilaiBulanan};
}

using namespace monitoring;

namespace {

// Makes one figure button. Its two-line caption (name, then figures) is left-aligned, and the 52
// px height keeps both lines visible; the document buttons lower it to 40.
QPushButton* figure(const QString& name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(52);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 10px; }"));
    return b;
}

}  // namespace

TfrMonitoring::TfrMonitoring(QWidget* parent) : PageScreen(parent) {
    QWidget* pg = page();
    auto* top = new QHBoxLayout;
    lbHari = new QLabel(pg);
    lbHari->setObjectName(QStringLiteral("lbHari"));
    top->addWidget(lbHari);
    top->addStretch(1);
    btPerbarui = flatButton(QStringLiteral("btPerbarui"), QStringLiteral("Perbarui"), pg, 80);
    top->addWidget(btPerbarui);
    pageLayout()->addLayout(top);

    auto* figures = new QHBoxLayout;
    auto* gbDokumen = new QGroupBox(QStringLiteral("Dokumen Menunggu Persetujuan"), pg);
    auto* gd = new QGridLayout(gbDokumen);
    // Lays the kinds out two per row: kind k goes to row k/2, column k%2, so kind 3 lands in row
    // 1, column 1. k is captured by value, so each button opens its own kind.
    for (int k = 0; k < kDocKindCount; ++k) {
        btDokumen[size_t(k)] = figure(QStringLiteral("btDokumen%1").arg(k), gbDokumen);
        btDokumen[size_t(k)]->setMinimumHeight(40);
        gd->addWidget(btDokumen[size_t(k)], k / 2, k % 2);
        connect(btDokumen[size_t(k)], &QPushButton::clicked, this, [this, k] { openWaiting(k); });
    }
    figures->addWidget(gbDokumen, 2);

    auto* gbStok = new QGroupBox(QStringLiteral("Stok"), pg);
    auto* gs = new QVBoxLayout(gbStok);
    btKedaluwarsa = figure(QStringLiteral("btKedaluwarsa"), gbStok);
    btTigaBulan = figure(QStringLiteral("btTigaBulan"), gbStok);
    btStokHabis = figure(QStringLiteral("btStokHabis"), gbStok);
    for (QPushButton* b : {btKedaluwarsa, btTigaBulan, btStokHabis}) gs->addWidget(b);
    figures->addWidget(gbStok, 1);
    pageLayout()->addLayout(figures);

    // The bar sets and the series live as long as the screen; showFigures() only empties and
    // refills them and replaces the axes.
    bsMasuk = new QBarSet(QStringLiteral("Masuk"));
    bsKeluar = new QBarSet(QStringLiteral("Keluar"));
    bsMasuk->setColor(QColor(0x4e, 0x8f, 0xc9));
    bsKeluar->setColor(QColor(0xe0, 0x8a, 0x3c));
    series_ = new QBarSeries;
    series_->append(bsMasuk);
    series_->append(bsKeluar);
    chart_ = new QChart;
    chart_->addSeries(series_);
    chart_->setTitle(QStringLiteral("Nilai Masuk dan Keluar per Bulan (juta Rp)"));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chNilai = new QChartView(chart_, pg);
    chNilai->setObjectName(QStringLiteral("chNilai"));
    chNilai->setRenderHint(QPainter::Antialiasing);
    chNilai->setMinimumHeight(260);
    pageLayout()->addWidget(chNilai, 1);

    connect(btPerbarui, &QPushButton::clicked, this, &TfrMonitoring::refresh);
    connect(btKedaluwarsa, &QPushButton::clicked, this, [this] { openExpiry(true); });
    connect(btTigaBulan, &QPushButton::clicked, this, [this] { openExpiry(false); });
    connect(btStokHabis, &QPushButton::clicked, this, &TfrMonitoring::openOutOfStock);
    // a month's bar opens that month's movement report
    // Queued: the month's screen opens once the click is over, since reading the figures again when it closes
    // replaces the bars, the clicked one among them, which the chart still uses for the rest of the click.
    connect(
        series_, &QBarSeries::clicked, this, [this](int index, QBarSet*) { openMonth(index); }, Qt::QueuedConnection);
    // Draws the state before any read: no date line, no waiting documents, zero batches and an
    // empty chart.
    showFigures();
}

// Gives one caption per entry of months_, in the order the procedure returned them, so caption i
// labels bar i.
QStringList TfrMonitoring::monthCaptions() const {
    QStringList out;
    for (const Month& m : months_) out << DateEdit::indonesian().toString(m.first, QStringLiteral("MMM yyyy"));
    return out;
}

// today_ comes from the clock seam and is sent as var_hari to three of the procedures, so those
// figures all count from the same day.
void TfrMonitoring::refresh() {
    const Session& s = session();
    today_ = clock_seam::now().date();
    const QString hari = today_.toString(kIso);
    // Results go into locals first and replace the members only after all four calls succeed, so
    // the screen never shows one group from this read beside another from the last.
    std::vector<Waiting> waiting;
    Expiry expired, soon;
    int outOfStock = 0;
    std::vector<Month> months;
    // One call per figure group; the first that fails (it says so) ends the refresh, the figures stay.
    const bool ok =
        op::run(op::kConnectSistem,
                [&](Query& q) {
                    op::prepare(q, kDokumen, {{QStringLiteral("var_unit"), s.user_unit}, {QStringLiteral("var_hari"), hari}});
                    q.open();
                    // Gives one row per kind code. waitingOf() finds a kind's row by that code,
                    // and a kind without a row shows as having none waiting.
                    for (; !q.eof(); q.next())
                        waiting.push_back({.code = text(q, "kode"),
                                           .count = text(q, "jumlah").toInt(),
                                           .oldest = text(q, "tertua"),
                                           .oldestDate = QDate::fromString(text(q, "tertua_iso"), kIso),
                                           .newestDate = QDate::fromString(text(q, "terbaru_iso"), kIso),
                                           .ageDays = text(q, "umur_hari")});
                }) &&
        op::run(op::kConnectSistem,
                [&](Query& q) {
                    op::prepare(q, kKedaluwarsa,
                                {{QStringLiteral("var_unit"), s.user_unit}, {QStringLiteral("var_hari"), hari}});
                    q.open();
                    for (; !q.eof(); q.next()) {
                        // A row whose status_ed equals kExpiryStates[0] fills the expired totals,
                        // and any other state fills the expiring-soon ones; with no rows both stay
                        // zero.
                        Expiry e{.batches = text(q, "batch").toInt(),
                                 .quantity = text(q, "jumlah").toLongLong(),
                                 .cents = centsOf(text(q, "nilai"))};
                        (text(q, "status_ed") == kExpiryStates[0] ? expired : soon) = e;
                    }
                }) &&
        op::run(op::kConnectSistem,
                [&](Query& q) {
                    op::prepare(q, kStokHabis, {{QStringLiteral("var_unit"), s.user_unit}});
                    q.open();
                    // Reads a single count row; an empty result counts as zero stock-outs.
                    outOfStock = q.eof() ? 0 : text(q, "jumlah").toInt();
                }) &&
        op::run(op::kConnectSistem, [&](Query& q) {
            op::prepare(q, kNilaiBulanan, {{QStringLiteral("var_unit"), s.user_unit}, {QStringLiteral("var_hari"), hari}});
            q.open();
            // Gives one row per month. in and out stay in rupiah here and are scaled to millions
            // only for the bars.
            for (; !q.eof(); q.next())
                months.push_back({.first = QDate::fromString(text(q, "bulan"), kIso),
                                  .in = text(q, "masuk").toDouble(),
                                  .out = text(q, "keluar").toDouble(),
                                  .inText = text(q, "masuk_teks"),
                                  .outText = text(q, "keluar_teks")});
        });
    if (!ok) return;
    waiting_ = std::move(waiting);
    expired_ = expired;
    soon_ = soon;
    outOfStock_ = outOfStock;
    months_ = std::move(months);
    showFigures();
}

// Maps the kind index to its code through docKind() and searches the last stored read. The pointer
// points into waiting_, so it is valid only until the next successful refresh().
const Waiting* TfrMonitoring::waitingOf(int kindIndex) const {
    const QString code = docKind(DocKindId(kindIndex)).code;
    for (const Waiting& w : waiting_)
        if (w.code == code) return &w;
    return nullptr;
}

void TfrMonitoring::showFigures() {
    // Stays empty until a refresh sets today_, so the first drawing shows no unit or date.
    lbHari->setText(today_.isValid() ? QStringLiteral("Unit : ") + session().user_unit_nama +
                                           QStringLiteral("   Tanggal : ") +
                                           today_.toString(QStringLiteral("dd/MM/yyyy"))
                                     : QString());
    for (int k = 0; k < kDocKindCount; ++k) {
        QPushButton* b = btDokumen[size_t(k)];
        const DocKind& kind = docKind(DocKindId(k));
        const Waiting* w = waitingOf(k);
        // A kind with no row and a kind whose count is 0 read the same.
        if (!w || w->count == 0) {
            b->setText(kind.name + QStringLiteral("\nTidak ada dokumen menunggu"));
        } else {
            b->setText(kind.name + QStringLiteral("\n") + QString::number(w->count) +
                       QStringLiteral(" dokumen, tertua ") + w->ageDays + QStringLiteral(" hari (") + w->oldest +
                       QStringLiteral(")"));
        }
    }
    // The value is in cents and rupiahText() formats it; for example, 123456 cents shows as 1234
    // rupiah and 56 cents.
    btKedaluwarsa->setText(QStringLiteral("Kedaluwarsa\n") + QString::number(expired_.batches) +
                           QStringLiteral(" batch, ") + rupiahText(expired_.cents));
    btTigaBulan->setText(QStringLiteral("Kedaluwarsa < 3 bulan\n") + QString::number(soon_.batches) +
                         QStringLiteral(" batch, ") + rupiahText(soon_.cents));
    btStokHabis->setText(QStringLiteral("Stok habis\n") + QString::number(outOfStock_) + QStringLiteral(" sediaan"));

    // the chart, in millions of rupiah
    bsMasuk->remove(0, bsMasuk->count());
    bsKeluar->remove(0, bsKeluar->count());
    // top tracks the tallest bar in millions; for example, a month with 4,200,000 in and 3,000,000
    // out gives 4.2.
    double top = 0;
    for (const Month& m : months_) {
        bsMasuk->append(m.in / 1e6);
        bsKeluar->append(m.out / 1e6);
        top = std::max({top, m.in / 1e6, m.out / 1e6});
    }
    // Every axis is detached and deleted, so after each redraw only the new category axis and
    // value axis stay attached, and the category count matches the current months.
    for (QAbstractAxis* a : chart_->axes()) {
        chart_->removeAxis(a);
        delete a;
    }
    auto* x = new QBarCategoryAxis;
    x->append(monthCaptions());
    chart_->addAxis(x, Qt::AlignBottom);
    series_->attachAxis(x);
    auto* y = new QValueAxis;
    // Adds 10% headroom over the tallest bar, so 4.2 gives 4.62 before applyNiceNumbers() rounds
    // the range. With no months, or all zero, the range is 0 to 1 instead of an empty span.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.1f"));
    y->applyNiceNumbers();
    chart_->addAxis(y, Qt::AlignLeft);
    series_->attachAxis(y);
}

// Without a launcher nothing happens. A true result means a screen was opened for that class, and
// the figures are read again afterwards.
void TfrMonitoring::open(const QString& screenClass, const Prepare& prepare) {
    if (!opener()) return;
    if (opener()(screenClass, this, prepare)) refresh();
}

void TfrMonitoring::openWaiting(int kindIndex) {
    const DocKind& kind = docKind(DocKindId(kindIndex));
    const Waiting* w = waitingOf(kindIndex);
    const QDate today = today_;
    // The lambda keeps its own copy of the kind's row, or a default row with invalid dates when
    // the kind has none, so it holds no pointer into waiting_.
    open(kind.listClass, [w = w ? *w : Waiting{}, today](PageScreen* screen) {
        auto* list = qobject_cast<TransList*>(screen);
        if (!list) return;
        // the documents waiting: draft and submitted ("0,1"), from the oldest to the newest of them
        list->chk2->setChecked(false);
        list->chk3->setChecked(false);
        // With no oldest date, the start date stays as the list set it before prepare ran.
        if (w.oldestDate.isValid()) list->esdAwal->setDate(w.oldestDate);
        // The end is the later of today and the newest document, so a document dated after today
        // still falls in the range.
        list->esdAkhir->setDate(std::max(today, w.newestDate));
    });
}

void TfrMonitoring::openExpiry(bool alreadyExpired) {
    // Index 0 is the state refresh() counts as expired, and index 1 is the one the three-month
    // button uses. The report's status box is set to that exact text.
    const QString state = alreadyExpired ? kExpiryStates[0] : kExpiryStates[1];
    // The class name comes from the meta-object, so the launcher is asked for the report screen by
    // the same name it registers.
    open(QString::fromLatin1(TfrLaporan::staticMetaObject.className()), [state](PageScreen* screen) {
        auto* r = qobject_cast<TfrLaporan*>(screen);
        if (!r) return;
        r->choose(ReportId::StokBatch);
        r->cbStatusEd->setCurrentText(state);
    });
}

void TfrMonitoring::openOutOfStock() {
    open(QString::fromLatin1(TfrLaporan::staticMetaObject.className()), [](PageScreen* screen) {
        // Only the report is chosen; its keyword filter is left as the screen had it.
        if (auto* r = qobject_cast<TfrLaporan*>(screen)) r->choose(ReportId::StokHabis);
    });
}

void TfrMonitoring::openMonth(int index) {
    // Bar indices come from the chart; an index outside months_ is ignored.
    if (index < 0 || size_t(index) >= months_.size()) return;
    const QDate first = months_[size_t(index)].first;
    open(QString::fromLatin1(TfrLaporan::staticMetaObject.className()), [first](PageScreen* screen) {
        auto* r = qobject_cast<TfrLaporan*>(screen);
        if (!r) return;
        r->choose(ReportId::Mutasi);
        r->esdAwal->setDate(first);
        // The period runs from the month's first day to its last: first plus daysInMonth()-1 days,
        // so a 30-day month ends on day 30.
        r->esdAkhir->setDate(first.addDays(first.daysInMonth() - 1));
    });
}
