#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "builtin.h"
#include "server/resultset.h"
#include "server/statement.h"

// One database server, as reached by the network.
struct ServerAddress {
    QString host;
    int port = builtin::kPort;
    bool operator==(const ServerAddress&) const = default;
};

struct ConnParams {
    QString host;
    int port = builtin::kPort;
    QString database;
    QString user;
    QString password;
    // TLS (the client library's own): the connection is encrypted and the server's certificate is checked
    // against this CA file; without TLS the connection is plain.
    bool tls = false;
    QString tlsCa;
    // Further servers, tried in order when host:port does not answer.
    QList<ServerAddress> alternates;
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
