#include "app/startup.h"

#include "admin/admin.h"
#include "masters/sediaan.h"
#include "reports/laporan.h"
#include "transactions/kinds.h"

namespace startup {
void registerLookupCallers() {
    registerSediaanLookupCallers();
    registerDocumentLookupCallers();
    registerAdminLookupCallers();
    registerReportLookupCallers();
}
}  // namespace startup
