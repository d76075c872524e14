// Takes the README's pictures from the real program against a server with the demo data: the login
// window, the procurement list, a document's lines, the report "Stok per Batch" and the dashboard. Run by scripts/screenshots (under Xvfb).
//   screenshots OUTDIR --server HOST:PORT
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <cstdio>

#include "app/imagelists.h"
#include "app/startup.h"
#include "app/tfmain.h"
#include "monitoring/monitoring.h"
#include "reports/laporan.h"
#include "server/tdm.h"
#include "transactions/translist.h"
#include "widgets/dateedit.h"
#include "widgets/seams.h"
#include "widgets/stringgrid.h"

namespace {
void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}
bool save(QWidget* w, const QString& path) {
    settle();
    const bool ok = w->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: screenshots OUTDIR [--server HOST:PORT]\n", stderr);
        return 2;
    }
    const QString out = args.takeAt(1);
    const startup::Launch launch = startup::readCommandLine(args, settings::Sources{});
    if (launch.action != startup::Launch::Action::Run) {
        std::fprintf(stderr, "%s\n", qPrintable(launch.text));
        return 2;
    }
    images::initResources();
    // Messages go to standard error instead of waiting for a click.
    int problems = 0;
    msg::setHandler([&problems](msg::Kind, const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++problems;
        return false;
    });
    Tdm data(nullptr, launch.params);
    TfMain main;
    showWaitCursorWhenBusy();
    main.resize(1366, 768);
    main.show();
    bool ok = save(&main, out + QStringLiteral("/login.png"));

    main.edUsername->setText(QStringLiteral("198503122010012003"));
    main.edPassword->setText(QStringLiteral("Farmasi#2024"));
    main.btnLogin->click();
    // Screens are modal: each is shown, pictured, and (the list) drives the next.
    bool listed = false;
    modal::setHandler([&](QDialog* d) {
        d->show();
        if (auto* report = qobject_cast<TfrLaporan*>(d)) {
            // every report: the README shows the first; the movement report of the year gives the stock
            // card its sediaan (its hidden key column)
            report->choose(ReportId::StokBatch);
            report->runFilter();
            ok = save(report, out + QStringLiteral("/report.png")) && ok;
            const QDate today = clock_seam::now().date();
            report->choose(ReportId::Mutasi);
            report->esdAwal->setDate(QDate(today.year(), 1, 1));
            report->esdAkhir->setDate(today);
            report->runFilter();
            ok = save(report, out + QStringLiteral("/report-mutasi.png")) && ok;
            report->sediaan_uuid = report->sgData->cell(0, 1);
            report->lbNamaSediaan->setText(report->sgData->cell(2, 1));
            report->choose(ReportId::KartuStok);
            report->runFilter();
            ok = save(report, out + QStringLiteral("/report-kartu.png")) && ok;
            report->choose(ReportId::StokHabis);
            report->runFilter();
            ok = save(report, out + QStringLiteral("/report-habis.png")) && ok;
        } else if (auto* dashboard = qobject_cast<TfrMonitoring*>(d)) {
            ok = save(dashboard, out + QStringLiteral("/dashboard.png")) && ok;
        } else if (auto* list = qobject_cast<TransList*>(d)) {
            listed = true;
            ok = save(list, out + QStringLiteral("/list.png")) && ok;
            list->sgData->selectRow(1);
            list->btDetail->click();
        } else {
            ok = save(d, out + QStringLiteral("/lines.png")) && ok;
        }
        d->hide();
        return int(QDialog::Rejected);
    });
    main.action(QStringLiteral("actPengadaan"))->trigger();
    if (!listed) {
        std::fputs("the procurement list did not open\n", stderr);
        return 1;
    }
    main.action(QStringLiteral("actLaporan"))->trigger();
    main.action(QStringLiteral("actMonitoring"))->trigger();
    return ok && problems == 0 ? 0 : 1;
}
