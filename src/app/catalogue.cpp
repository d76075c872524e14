/*
 * Joins the statement lists of every screen family into one list, and searches that list for a
 * statement by procedure name and available placeholder names.
 */
#include "app/catalogue.h"

#include "admin/admin.h"
#include "app/tfmain.h"
#include "lookups/lookups.h"
#include "masters/masters.h"
#include "masters/sediaan.h"
#include "monitoring/monitoring.h"
#include "reports/laporan.h"
#include "server/statement.h"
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

// The whole list is rebuilt on every call. The first statement in concatenation order wins,
// provided its procedure matches and each of its placeholders is in names; extra names do no harm,
// and a statement with no placeholders matches any names.
QString statementFor(const QString& procedure, const QStringList& names) {
    for (const QString& s : clientStatements()) {
        if (procedureOf(s).compare(procedure, Qt::CaseInsensitive) != 0) continue;
        bool all = true;
        for (const QString& name : placeholderNames(s)) all = all && names.contains(name);
        if (all) return s;
    }
    return {};
}
