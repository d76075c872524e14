#include "app/catalogue.h"

#include "app/tfmain.h"
#include "transactions/kinds.h"

QStringList clientStatements() {
    QStringList all;
    all << TfMain::statements();
    all << documentStatements();
    return all;
}
