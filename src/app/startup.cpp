#include "app/startup.h"

#include "admin/admin.h"
#include "app/imagelists.h"
#include "app/tfmain.h"
#include "masters/sediaan.h"
#include "server/tdm.h"
#include "transactions/detailedit.h"
#include "transactions/kinds.h"

namespace startup {
void registerLookupCallers() {
    registerSediaanLookupCallers();
    registerDocumentLookupCallers();
    registerAdminLookupCallers();
}

Program::Program(bool checkForUpdate) {
    images::initResources();
    data_ = std::make_unique<Tdm>();
    main_ = std::make_unique<TfMain>();
    showWaitCursorWhenBusy();
    // The outgoing-return line dialog exists, hidden, from the start.
    returKeluarDetailEdit_ = std::make_unique<TftReturKeluar_Detail_Edit>();
    TfMain::setChecksForUpdateOnShow(checkForUpdate);
    main_->showMaximized();
}

// The dialog and the window go before the data module they use.
Program::~Program() {
    returKeluarDetailEdit_.reset();
    main_.reset();
}
}  // namespace startup
