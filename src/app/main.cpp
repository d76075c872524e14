#include <QApplication>

#include "app/tfmain.h"
#include "server/tdm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Tdm data;  // the data module comes first: the main window uses it from its creation on
    TfMain main;
    main.showMaximized();
    return app.exec();
}
