// The stock dashboard "Monitoring" against the recording fake driver: opened from the ribbon, its four
// calls with every parameter, the figures and the chart it shows, each figure opening the screen behind it
// with the filter that shows what it counts, and a failed read leaving the figures as they were.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/commands.h"
#include "monitoring/monitoring.h"
#include "reports/laporan.h"
#include "testkit.h"
#include "transactions/translist.h"
#include "widgets/dateedit.h"
#include "widgets/ribbon.h"
#include "widgets/stringgrid.h"

namespace {

// Columns of the document summary as the fake returns them. The expected texts below show each
// figure built from jumlah, umur_hari and tertua, and the filter opened by a click taken from
// tertua_iso and terbaru_iso.
const QStringList kDokCols{"kode", "jenis", "jumlah", "tertua", "tertua_iso", "terbaru_iso", "umur_hari"};
// Six kinds in the order of the six btDokumen buttons. A jumlah of "0" leaves every date column
// empty and must show "Tidak ada dokumen menunggu", so both the empty and the counted form of the
// figure are covered.
const QList<QStringList> kDokRows{
    {"stok_awal", "Stok Awal", "0", "", "", "", ""},
    {"pengadaan", "Pengadaan", "3", "10-02-2026", "2026-02-10", "2026-04-02", "33"},
    {"alokasi_masuk", "Alokasi Masuk", "0", "", "", "", ""},
    {"retur_masuk", "Retur Masuk", "1", "14-03-2026", "2026-03-14", "2026-03-14", "1"},
    {"alokasi_keluar", "Alokasi Keluar", "2", "01-12-2025", "2025-12-01", "2026-03-01", "104"},
    {"retur_keluar", "Retur Keluar", "0", "", "", "", ""}};
const QStringList kEdCols{"status_ed", "batch", "jumlah", "nilai", "nilai_teks"};
// The second row's amount has more digits than a double holds exactly to the cent, so the expected
// "Rp. 92.233.720.368.547,58" only matches if the figure keeps the server's text unchanged.
const QList<QStringList> kEdRows{{"Kedaluwarsa", "2", "70", "707.00", "707,00"},
                                 {"< 3 bulan", "5", "1200", "92233720368547.58", "92.233.720.368.547,58"}};
const QStringList kHabisCols{"jumlah"};
const QStringList kBulanCols{"bulan", "masuk", "keluar", "masuk_teks", "keluar_teks"};
// Twelve monthly rows ending in the clock's month. For example, i = 0 gives 2025-04-01 with masuk
// "1500000.00" and keluar "0.50", and i = 11 gives 2026-03-01 with masuk "18000000.00" and keluar
// "2750000.50". The plain and _teks columns carry the same text.
QList<QStringList> bulanRows() {
    QList<QStringList> rows;
    for (int i = 0; i < 12; ++i) {
        const QDate d = QDate(2025, 4, 1).addMonths(i);
        const QString in = QString::number((i + 1) * 1500000) + ".00";
        const QString out = QString::number(i * 250000) + ".50";
        rows << QStringList{d.toString(Qt::ISODate), in, out, in, out};
    }
    return rows;
}

// Exact statement texts, trailing space included, that checkCalls compares with each recorded call
// in this order.
const QString kDokStmt = "CALL `monitoring_dokumen`(:var_unit, :var_hari) ";
const QString kEdStmt = "CALL `monitoring_kedaluwarsa`(:var_unit, :var_hari) ";
const QString kHabisStmt = "CALL `monitoring_stok_habis`(:var_unit) ";
const QString kBulanStmt = "CALL `monitoring_nilai_bulanan`(:var_unit, :var_hari) ";

// Answers each of the four procedures by name, so every later reading gets the same rows. `habis`
// sets the out-of-stock count, which lets a test tell a later reading from the first one.
void answerAll(FakeDriver* f, const QString& habis = "4") {
    f->answerFor("monitoring_dokumen", kDokCols, kDokRows);
    f->answerFor("monitoring_kedaluwarsa", kEdCols, kEdRows);
    f->answerFor("monitoring_stok_habis", kHabisCols, {{habis}});
    f->answerFor("monitoring_nilai_bulanan", kBulanCols, bulanRows());
}

// Checks the dashboard's four calls (from `first` on) for the unit on the clock's day.
void checkCalls(const FakeDriver* f, int first, const QString& unit) {
    // Guards the indexing below: with fewer than four calls from `first`, the loop would read past
    // the recording.
    QVERIFY(f->calls.size() >= first + 4);
    const QStringList texts{kDokStmt, kEdStmt, kHabisStmt, kBulanStmt};
    for (int i = 0; i < 4; ++i) {
        const FakeDriver::Call& c = f->calls[first + i];
        QCOMPARE(c.text, texts[i]);
        QVERIFY(c.open);
        QCOMPARE(c.param("var_unit"), unit);
        // The out-of-stock call is the third of four and takes no day, so the fake reports its
        // var_hari as "<absent>". The other three calls get the clock's day.
        QCOMPARE(c.param("var_hari"), i == 2 ? QString("<absent>") : QString("2026-03-15"));
    }
}

// runFilter reads the figures before show, so the window first appears with them. If the window is
// never exposed, this only warns and leaves the later checks to fail on their own.
std::unique_ptr<TfrMonitoring> dashboard(FakeEnv& env) {
    auto s = std::make_unique<TfrMonitoring>(env.main.get());
    s->resize(1229, 653);
    s->runFilter();
    s->show();
    if (!QTest::qWaitForWindowExposed(s.get())) qWarning("the dashboard is not shown");
    return s;
}

// Nine texts in a fixed order: the six document buttons, then expired, expiring within three
// months, and out of stock. This is the order of the expected list in the first test.
QStringList figureTexts(const TfrMonitoring* s) {
    QStringList out;
    for (QPushButton* b : s->btDokumen) out << b->text();
    out << s->btKedaluwarsa->text() << s->btTigaBulan->text() << s->btStokHabis->text();
    return out;
}

}  // namespace

class TestMonitoring : public QObject {
    Q_OBJECT
private slots:
    void ribbonOpensTheDashboardWithItsFigures() {
        FakeEnv env;
        env.logIn(QStringLiteral("u-admin"), QStringLiteral("unit-7"), QStringLiteral("Puskesmas Sukajadi"));
        answerAll(env.fake);
        // Finds the ribbon's "Monitoring" button by its text; the last match wins if more than one
        // carries it.
        RibbonButton* button = nullptr;
        for (RibbonButton* b : env.main->paneLaporan->buttons())
            if (b->text() == QStringLiteral("Monitoring")) button = b;
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QStringList figures, months;
        QString page, hari;
        QList<qreal> in, out;
        int callsBeforeShowing = -1;
        // The hook runs as the dashboard is shown modally, so it records what the screen holds at
        // that moment and then rejects it to close it. The call count taken there proves the four
        // reads came before showing.
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* s = qobject_cast<TfrMonitoring*>(d);
            callsBeforeShowing = int(env.fake->calls.size());
            page = s->pageCaption();
            hari = s->lbHari->text();
            figures = figureTexts(s);
            months = s->monthCaptions();
            for (int i = 0; i < s->bsMasuk->count(); ++i) in << s->bsMasuk->at(i);
            for (int i = 0; i < s->bsKeluar->count(); ++i) out << s->bsKeluar->at(i);
            // The chart's horizontal axis must carry the same captions as monthCaptions. A missing
            // axis or a mismatch becomes a problem that CHECK_NO_PROBLEMS reports after the click.
            auto* axis = qobject_cast<QBarCategoryAxis*>(s->chNilai->chart()->axes(Qt::Horizontal).value(0));
            if (!axis || axis->categories() != months) env.seams.problems << "the chart's months";
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.shown, QStringList{"TfrMonitoring"});
        QCOMPARE(page, QStringLiteral("Monitoring"));
        QCOMPARE(callsBeforeShowing, 4);
        checkCalls(env.fake, 0, "unit-7");
        QVERIFY(env.seams.messages.isEmpty());
        // The unit's name given at login and the clock's day in dd/MM/yyyy form.
        QCOMPARE(hari, QStringLiteral("Unit : Puskesmas Sukajadi   Tanggal : 15/03/2026"));
        QCOMPARE(figures, (QStringList{"Stok Awal\nTidak ada dokumen menunggu",
                                       "Pengadaan\n3 dokumen, tertua 33 hari (10-02-2026)",
                                       "Alokasi Masuk\nTidak ada dokumen menunggu",
                                       "Retur Masuk\n1 dokumen, tertua 1 hari (14-03-2026)",
                                       "Alokasi Keluar\n2 dokumen, tertua 104 hari (01-12-2025)",
                                       "Retur Keluar\nTidak ada dokumen menunggu",
                                       "Kedaluwarsa\n2 batch, Rp. 707,00",
                                       "Kedaluwarsa < 3 bulan\n5 batch, Rp. 92.233.720.368.547,58",
                                       "Stok habis\n4 sediaan"}));
        // Captions for bulanRows' months from April 2025 to March 2026, with Indonesian short
        // month names.
        QCOMPARE(months, (QStringList{"Apr 2025", "Mei 2025", "Jun 2025", "Jul 2025", "Agu 2025", "Sep 2025",
                                      "Okt 2025", "Nov 2025", "Des 2025", "Jan 2026", "Feb 2026", "Mar 2026"}));
        QCOMPARE(in.size(), 12);
        QCOMPARE(out.size(), 12);
        QCOMPARE(in[0], 1.5);  // millions of rupiah
        QCOMPARE(in[11], 18.0);
        // Keluar values divided by a million: "0.50" gives 0.0000005 and "1000000.50" gives
        // 1.0000005, so fractional rupiah survive the scaling.
        QCOMPARE(out[0], 0.0000005);
        QCOMPARE(out[4], 1.0000005);
    }

    // Each figure opens the screen behind it through its ribbon command, with the filter that shows what it
    // counts; when that screen closes, the dashboard reads its figures again.
    void eachFigureOpensTheScreenBehindIt_data() {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("params");  // name=value of the screen's filter
        // The shared parameter list of the document master lists; only the parameters named in
        // each row's `params` are compared.
        const QString list = "(:var_unit, :var_nosbbk, :var_keterangan, :var_dstart, :var_dend, :var_status_trans) ";
        // The waiting procurements span from the oldest to the newest document, 2026-02-10 to
        // 2026-04-02, and both open states "0,1".
        QTest::newRow("waiting procurements")
            << "btDokumen1" << "TftPengadaan" << "CALL `pengadaan_master_tampildata`" + list
            << QStringList{"var_unit=unit-7", "var_dstart=2026-02-10", "var_dend=2026-04-02", "var_status_trans=0,1"};
        // The only waiting return is dated 2026-03-14. The filter still ends on the clock's day,
        // 2026-03-15, because that is later than the newest date.
        QTest::newRow("waiting returns in, dated today at the latest")
            << "btDokumen3" << "TftReturMasuk" << "CALL `returmasuk_master_tampildata`" + list
            << QStringList{"var_dstart=2026-03-14", "var_dend=2026-03-15", "var_status_trans=0,1"};
        // Nothing waits in the opening stock, so the filter falls back to the list's own period,
        // from 2023-01-01 to the clock's day.
        QTest::newRow("no opening stock waits: the list's own period")
            << "btDokumen0" << "TftStokAwal" << "CALL `stokawal_master_tampildata`" + list
            << QStringList{"var_dstart=2023-01-01", "var_dend=2026-03-15", "var_status_trans=0,1"};
        const QString batch = "CALL `laporan_stok_batch`(:var_unit, :var_keyword, :var_jenis, :var_sumberdana, "
                              ":var_program, :var_status_ed, :var_hari) ";
        // Both expiry figures open the per-batch report with an empty keyword and var_status_ed
        // set to the status text the dashboard counted.
        QTest::newRow("expired") << "btKedaluwarsa" << "TfrLaporan" << batch
                                 << QStringList{"var_unit=unit-7", "var_keyword=", "var_status_ed=Kedaluwarsa",
                                                "var_hari=2026-03-15"};
        QTest::newRow("expiring") << "btTigaBulan" << "TfrLaporan" << batch
                                  << QStringList{"var_status_ed=< 3 bulan", "var_hari=2026-03-15"};
        QTest::newRow("out of stock") << "btStokHabis" << "TfrLaporan"
                                      << "CALL `laporan_stok_habis`(:var_unit, :var_keyword) "
                                      << QStringList{"var_unit=unit-7", "var_keyword="};
        // Bar 10 is the eleventh month from April 2025, which is February 2026. So the movement
        // report spans 2026-02-01 to 2026-02-28.
        QTest::newRow("a month's bar") << "bar 10" << "TfrLaporan"
                                       << "CALL `laporan_mutasi`(:var_unit, :var_dstart, :var_dend) "
                                       << QStringList{"var_unit=unit-7", "var_dstart=2026-02-01",
                                                      "var_dend=2026-02-28"};
    }
    void eachFigureOpensTheScreenBehindIt() {
        QFETCH(QString, figure);
        QFETCH(QString, screen);
        QFETCH(QString, statement);
        QFETCH(QStringList, params);
        FakeEnv env;
        env.logIn(QStringLiteral("u-admin"), QStringLiteral("unit-7"));
        answerAll(env.fake);
        auto s = dashboard(env);
        // Drops the dashboard's first four calls, so the recording starts at the click.
        env.fake->clear();
        // the screen's filter gets one record of its own columns
        QStringList columns = kDocumentListColumns;
        // The opened screen must get rows of its own shape. A document list takes
        // kDocumentListColumns, while a report whose procedure starts `statement` takes its grid's
        // source columns, minus those starting with '#'.
        for (const ReportSpec& r : reportSpecs())
            if (statement.startsWith("CALL `" + r.procedure + "`")) {
                columns.clear();
                for (const GridColumn& g : r.grid.columns)
                    if (!g.source.startsWith('#')) columns << g.source;
            }
        // One record for the screen's filter, queued ahead of the named answers. The reread that
        // follows answers "0" out of stock, which the last check looks for.
        env.fake->queueRows(columns, fixtureRows(columns, 1));
        answerAll(env.fake, "0");
        QString shownClass;
        QString page;
        int rows = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            shownClass = QString::fromLatin1(d->metaObject()->className());
            if (auto* p = qobject_cast<PageScreen*>(d)) page = p->pageCaption();
            if (auto* g = d->findChild<StringGrid*>("sgData")) rows = g->rowCount();
            return int(QDialog::Rejected);
        });
        if (figure.startsWith("bar ")) {
            // a click on the middle of the month's "Masuk" bar
            const int month = figure.mid(4).toInt();
            QChart* chart = s->chNilai->chart();
            // The x value month − 0.125 aims left of the category's centre, where the first of the
            // two bar sets is drawn, and half the bar's value aims at its middle. For example,
            // month 10 has masuk 16.5 million, so the point is (9.875, 8.25).
            const QPointF value(month - 0.125, s->bsMasuk->at(month) / 2);
            // Maps chart value to chart position, then to scene coordinates, and the next line
            // maps scene to view coordinates for the click.
            const QPointF scene = chart->mapToScene(chart->mapToPosition(value, chart->series().first()));
            QTest::mouseClick(s->chNilai->viewport(), Qt::LeftButton, {}, s->chNilai->mapFromScene(scene));
            QCoreApplication::processEvents();  // the month's screen opens once the click is over
        } else {
            auto* b = s->findChild<QPushButton*>(figure);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(shownClass, screen);
        QCOMPARE(page, commands::findScreen(screen)->pageCaption);
        QCOMPARE(rows, 2);  // shown with its record
        QVERIFY2(env.seams.messages.isEmpty(), qPrintable(env.seams.messages.value(0).text));
        QCOMPARE(env.fake->calls.size(), 5);  // the screen's filter, then the dashboard's four
        const FakeDriver::Call& c = env.fake->calls[0];
        QCOMPARE(c.text, statement);
        for (const QString& p : params) {
            const QString name = p.section('=', 0, 0);
            // Rebuilding "name=value" from the call makes a mismatch print the whole pair. An
            // expected "var_keyword=" demands an empty parameter.
            QCOMPARE(name + "=" + c.param(name), p);
        }
        checkCalls(env.fake, 1, "unit-7");
        QCOMPARE(s->btStokHabis->text(), QStringLiteral("Stok habis\n0 sediaan"));  // read again
    }

    // A failed read says so once and stops; the figures shown stay as they were, and "Perbarui" reads again.
    void aFailedReadLeavesTheFigures_data() {
        QTest::addColumn<int>("failing");  // which of the four calls fails; -1: the connect of the first
        QTest::addColumn<QString>("message");
        // When the connect fails, no call is recorded at all.
        QTest::newRow("no server") << -1 << "Gagal terhubung ke Sistem !";
        QTest::newRow("refused day") << 0 << "Tanggal hari ini tidak valid!";
        QTest::newRow("expiry refused") << 1 << "Tanggal hari ini tidak valid!";
        QTest::newRow("monthly values refused") << 3 << "Tanggal hari ini tidak valid!";
    }
    void aFailedReadLeavesTheFigures() {
        QFETCH(int, failing);
        QFETCH(QString, message);
        FakeEnv env;
        env.logIn(QStringLiteral("u-admin"), QStringLiteral("unit-7"));
        answerAll(env.fake);
        auto s = dashboard(env);
        // Figures and months from the first, successful reading; the failed reading must leave
        // exactly these.
        const QStringList before = figureTexts(s.get());
        const QStringList months = s->monthCaptions();
        env.fake->clear();
        const QStringList procs{"monitoring_dokumen", "monitoring_kedaluwarsa", "monitoring_stok_habis",
                                "monitoring_nilai_bulanan"};
        if (failing < 0) {
            env.fake->failConnects(1);
        } else {
            // Empty results for the calls before the failing one, then its refusal. The calls
            // after the refused one must not be sent.
            for (int i = 0; i < failing; ++i) env.fake->queueRows({"x"}, {});
            env.fake->queueRefusal(message);
        }
        // Named answers for the later "Perbarui" reading, with a new out-of-stock count of 9 that
        // shows the reread really happened.
        answerAll(env.fake, "9");
        s->btPerbarui->setFocus();
        // Space on the focused button presses it, as a keyboard user would.
        QTest::keyClick(s->btPerbarui, Qt::Key_Space);
        CHECK_NO_PROBLEMS(env.seams);
        QCOMPARE(env.seams.messages.size(), 1);
        QCOMPARE(env.seams.messages[0].kind, msg::Kind::Warning);
        QVERIFY2(env.seams.messages[0].text.startsWith(message), qPrintable(env.seams.messages[0].text));
        // -1 gives 0 calls because the connect failed. Failing call i gives i + 1 calls: the
        // answered ones plus the refused one, and nothing after it.
        QCOMPARE(env.fake->calls.size(), std::max(0, failing + 1));
        QCOMPARE(figureTexts(s.get()), before);
        QCOMPARE(s->monthCaptions(), months);
        // read again
        env.seams.messages.clear();
        env.fake->clear();
        s->btPerbarui->click();
        QVERIFY(env.seams.messages.isEmpty());
        checkCalls(env.fake, 0, "unit-7");
        QCOMPARE(s->btStokHabis->text(), QStringLiteral("Stok habis\n9 sediaan"));
    }
};

QTEST_MAIN(TestMonitoring)
#include "tst_monitoring.moc"
