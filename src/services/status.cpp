#include "services/status.h"

#include "server/query.h"
#include "services/operation.h"

namespace status {

QString& TransMaster_Status() {
    static QString s;
    return s;
}

bool trans_master_cekstatus(const QString& trans_uuid) {
    // Emptied before the read: a read that fails must never leave an earlier document's status behind
    // for a deletion to act on.
    TransMaster_Status().clear();
    return op::run(
        op::kConnectSistem,
        [&](Query& q) {
            op::prepare(q, kCekStatus, {{QStringLiteral("trans_uuid"), trans_uuid}});
            q.open();
            QString code;
            if (q.recordCount() > 0) {
                q.first();
                code = q.fieldByName(QStringLiteral("trans_status")).asString();
            }
            TransMaster_Status() = code;
        },
        op::kGagalMengambil);
}

bool trans_master_updatestatus(const QString& var_uuid, const QString& var_index, const QString& var_admin) {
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

}  // namespace status
