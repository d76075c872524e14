#include "app/catalogue.h"

#include "app/tfmain.h"

QStringList clientStatements() {
    QStringList all;
    all << TfMain::statements();
    return all;
}
