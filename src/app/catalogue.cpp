#include "app/catalogue.h"

#include "app/tfmain.h"
#include "masters/masters.h"
#include "transactions/kinds.h"

QStringList clientStatements() {
    QStringList all;
    all << TfMain::statements();
    all << masterStatements();
    all << documentStatements();
    return all;
}
