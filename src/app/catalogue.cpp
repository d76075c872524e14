#include "app/catalogue.h"

#include "admin/admin.h"
#include "app/tfmain.h"
#include "lookups/lookups.h"
#include "masters/masters.h"
#include "masters/sediaan.h"
#include "monitoring/monitoring.h"
#include "reports/laporan.h"
#include "transactions/kinds.h"
#include "transactions/lines.h"

QStringList clientStatements() {
    QStringList all;
    all << TfMain::statements();
    all << lookup::statements();
    all << masterStatements();
    all << sediaanStatements();
    all << documentStatements();
    all << lineStatements();
    all << adminStatements();
    all << reportStatements();
    all << monitoringStatements();
    return all;
}
