#pragma once
#include <QStringList>

// Every statement text the client sends to the server, gathered from each screen family's tables.
// The contract test holds it against the procedures the server really has.
QStringList clientStatements();

// The client's own statement that calls `procedure` and whose placeholders are all among `names` (procedure
// names compare without case, as on the server; one procedure may be called from two screens under other
// names); empty when there is none. Tests and benchmarks drive the server with it as the screens do.
QString statementFor(const QString& procedure, const QStringList& names);
