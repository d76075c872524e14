#pragma once
#include "server/driver.h"

struct st_mysql;
class QElapsedTimer;

// Talks to the server through MariaDB Connector/C. Every value reaches the server as a string
// literal escaped by the connection itself (mysql_real_escape_string), never pasted raw.
class MariaDbDriver : public Driver {
public:
    MariaDbDriver();
    ~MariaDbDriver() override;
    void connect(const ConnParams& params) override;
    void disconnect() override;
    bool connected() const override { return mysql_ != nullptr; }
    ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) override;

    // The statement exactly as sent, with every placeholder replaced by its escaped literal.
    QByteArray render(const QString& text, const QList<BoundParam>& params) const;

private:
    // Throws the translated failure of `statement`; `clock` started when it was sent.
    [[noreturn]] void fail(const QString& statement, const QElapsedTimer& clock) const;
    st_mysql* mysql_ = nullptr;
    ConnParams params_;
};
