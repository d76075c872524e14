// The document status service of the main window: read and change a document's status code, the same
// for every document kind.
#include "app/operation.h"
#include "app/tfmain.h"
#include "server/query.h"

bool TfMain::trans_master_cekstatus(const QString& trans_uuid) {
    // Emptied before the read: a read that fails must never leave an earlier document's status behind
    // for a deletion to act on.
    TransMaster_Status.clear();
    return op::run(
        op::kConnectSistem,
        [&](Query& q) {
            op::prepare(q, kCekStatus, {{QStringLiteral("trans_uuid"), trans_uuid}});
            q.open();
            QString status;
            if (q.recordCount() > 0) {
                q.first();
                status = q.fieldByName(QStringLiteral("trans_status")).asString();
            }
            TransMaster_Status = status;
        },
        op::kGagalMengambil);
}

bool TfMain::trans_master_updatestatus(const QString& var_uuid, const QString& var_index, const QString& var_admin) {
    return op::run(
        op::kConnectSistem,
        [&](Query& q) {
            op::prepare(q, kUpdateStatus,
                        {{QStringLiteral("var_uuid"), var_uuid},
                         {QStringLiteral("var_index"), var_index},
                         {QStringLiteral("var_admin"), var_admin}});
            q.execSql();
        },
        // A refused change says why: the server's reason (which sediaan and batch would go below zero, ...)
        // beneath the fixed text.
        op::kGagalMengambil, op::Reason::Below);
}
