#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "builtin.h"
#include "server/resultset.h"
#include "server/statement.h"

struct ConnParams {
    QString host;
    int port = builtin::kPort;
    QString database;
    QString user;
    QString password;
};

// The seam below the shared query: the MariaDB driver in the program, a recording fake in tests.
class Driver {
public:
    virtual ~Driver() = default;
    // Throws ConnectError with the library's text.
    virtual void connect(const ConnParams& params) = 0;
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
    // Runs one statement; `params` hold every placeholder's value by name. With `wantResult`
    // the first result set is returned whole; extra results are drained. Throws ServerError.
    virtual ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) = 0;
};
