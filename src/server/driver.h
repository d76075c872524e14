#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "builtin.h"
#include "server/resultset.h"
#include "server/statement.h"

// How long the program waits on the server, in one place. Each is a field of the connection parameters, so
// run-time settings (and tests) can give their own.
namespace waits {
inline constexpr int kConnectSeconds = 10;  // reaching the server and its greeting
inline constexpr int kReadSeconds = 30;     // the server's answer to a statement
inline constexpr int kWriteSeconds = 30;    // sending a statement
// How long a call waits for a row locked by another session before the server gives up and the call is rolled
// back; shorter than the read timeout, so a held lock is reported as such and never as a lost answer.
inline constexpr int kLockWaitSeconds = 10;
inline constexpr int kDeadlockRetries = 3;      // repeats of a call the server rolled back to break a deadlock
inline constexpr int kDeadlockPauseMillis = 50;  // before the first repeat, doubled before each further one
}  // namespace waits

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
    int connectTimeoutSeconds = waits::kConnectSeconds;
    int readTimeoutSeconds = waits::kReadSeconds;
    int writeTimeoutSeconds = waits::kWriteSeconds;
    int lockWaitSeconds = waits::kLockWaitSeconds;
    int deadlockRetries = waits::kDeadlockRetries;
    int deadlockPauseMillis = waits::kDeadlockPauseMillis;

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
    // Throws ConnectError (translated, see failures.h).
    virtual void connect(const ConnParams& params) = 0;
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
    // Runs one statement; `params` hold every placeholder's value by name. With `wantResult`
    // the first result set is returned whole; extra results are drained. Throws ServerError (translated, see
    // failures.h), Refusal for a procedure's refusal.
    virtual ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) = 0;
};
