#pragma once
#include <QStringList>

// Every statement text the client sends to the server, gathered from each screen family's tables.
// The contract test holds it against the procedures the server really has.
QStringList clientStatements();
