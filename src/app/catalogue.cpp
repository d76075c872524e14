#include "app/catalogue.h"

#include "admin/admin.h"
#include "app/tfmain.h"
#include "masters/masters.h"
#include "transactions/kinds.h"
#include "transactions/lines.h"

QStringList clientStatements() {
    QStringList all;
    all << TfMain::statements();
    all << masterStatements();
    all << documentStatements();
    all << lineStatements();
    all << adminStatements();
    return all;
}
