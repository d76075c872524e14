// Takes the README's pictures from the real program against a server with the demo data: the login
// window, the procurement list and a document's lines. Run by scripts/screenshots (under Xvfb).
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
#include "server/tdm.h"
#include "transactions/translist.h"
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
        if (auto* list = qobject_cast<TransList*>(d)) {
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
    return ok && problems == 0 ? 0 : 1;
}
