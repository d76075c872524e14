#pragma once
#include <QString>

#include "server/statement.h"

// The document status service: read and change a document's status code, the same for every document kind.
namespace status {
inline const QString kCekStatus = callText(QStringLiteral("trans_master_cekstatus"), {QStringLiteral("trans_uuid")});
inline const QString kUpdateStatus =
    callText(QStringLiteral("trans_master_updatestatus"),
             {QStringLiteral("var_uuid"), QStringLiteral("var_index"), QStringLiteral("var_admin")});

// The status code read last; emptied before every read, so a read that fails leaves a value that matches no
// status code.
QString& TransMaster_Status();

// Reads the document's status code into TransMaster_Status(). True when the read ran.
bool trans_master_cekstatus(const QString& trans_uuid);
// Sets the document's status code; no success message. True when the change ran. A refusal shows
// "Gagal mengambil data!" with the server's reason beneath it.
bool trans_master_updatestatus(const QString& var_uuid, const QString& var_index, const QString& var_admin);
}  // namespace status
