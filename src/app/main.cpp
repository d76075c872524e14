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
    // The outgoing-return line dialog exists, hidden, from the start; it also brings the document lines
    // family (the "Detail" of every transaction list) into the program.
    TftReturKeluar_Detail_Edit returKeluarDetailEdit;
    TfMain::setChecksForUpdateOnShow(true);
    main.showMaximized();
    return app.exec();
}
