#include <QApplication>

#include "app/imagelists.h"
#include "app/tfmain.h"
#include "server/tdm.h"
#include "transactions/detailedit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    images::initResources();
    Tdm data;  // the data module comes first: the main window uses it from its creation on
    TfMain main;
    showWaitCursorWhenBusy();
    // The outgoing-return line dialog exists, hidden, from the start.
    TftReturKeluar_Detail_Edit returKeluarDetailEdit;
    TfMain::setChecksForUpdateOnShow(true);
    main.showMaximized();
    return app.exec();
}
