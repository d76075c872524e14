#include <QApplication>

#include "app/imagelists.h"
#include "app/tfmain.h"
#include "server/tdm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    images::initResources();
    Tdm data;  // the data module comes first: the main window uses it from its creation on
    TfMain main;
    TfMain::setChecksForUpdateOnShow(true);
    main.showMaximized();
    return app.exec();
}
