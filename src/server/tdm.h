#pragma once
#include <QList>
#include <QObject>
#include <memory>

#include "server/driver.h"
#include "server/query.h"

// The one database connection. Opened at the start of each operation and closed at its end.
// With more than one server, connecting tries them in their order, starting from the one that answered
// last (so a server that is down costs its timeout once, not at every operation); the first that answers
// is used. When none answers, the error is the library's text (each server's, one a line, for a list).
class Connection {
public:
    Connection(std::unique_ptr<Driver> driver, ConnParams params)
        : driver_(std::move(driver)), params_(std::move(params)) {}
    void setActive(bool active);  // connecting throws ConnectError
    bool active() const { return driver_->connected(); }
    const ConnParams& params() const { return params_; }
    // Every server of the parameters, in order.
    QList<ServerAddress> servers() const;
    // The server that answered the last connect (the first server before any).
    ServerAddress usedServer() const { return servers().value(used_); }
    Driver& driver() { return *driver_; }

private:
    std::unique_ptr<Driver> driver_;
    ConnParams params_;
    qsizetype used_ = 0;
};

// The data module: the connection with its built-in parameters and the shared query.
// Created first at start, before the main window; one instance.
class Tdm : public QObject {
    Q_OBJECT
public:
    static ConnParams builtInParams();
    // The program uses the MariaDB driver with the built-in parameters; tests pass their own.
    explicit Tdm(std::unique_ptr<Driver> driver = nullptr, ConnParams params = builtInParams());
    ~Tdm() override;

    Connection fdx;
    Query fdsq1;

    static Tdm* instance();
};

// The data module instance.
Tdm& dm();
