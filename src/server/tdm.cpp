/*
 * Opens the one database connection, falling over between its servers, and keeps the single data
 * module reachable through a file-local pointer. Connection::setActive connects inside busy::run,
 * trying each address of servers() from the one that last answered. Tdm builds that connection,
 * using a MariaDbDriver when none is passed, and builds the shared query over it. dm() returns the
 * registered instance.
 */
#include "server/tdm.h"

#include "builtin.h"

#include "server/busy.h"
#include "server/errors.h"
#include "server/mariadb_driver.h"

namespace {
Tdm* g_dm = nullptr;
}

void Connection::setActive(bool active) {
    if (!active) {
        driver_->disconnect();
        return;
    }
    if (driver_->connected()) return;
    busy::run([this] {
        const QList<ServerAddress> list = servers();
        QStringList errors;
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Starts from the last server that answered: with three servers and used_ = 2, the
            // order tried is 2, 0, 1.
            const qsizetype k = (used_ + i) % list.size();
            ConnParams p = params_;
            p.host = list[k].host;
            p.port = list[k].port;
            try {
                driver_->connect(p);
                used_ = k;
                return;
            } catch (const ConnectError& e) {
                if (list.size() == 1) throw;  // the one server's failure as it is, with its kind
                errors.append(e.message());
            }
        }
        throw ConnectError(errors.join(QLatin1Char('\n')));
    });
}

QList<ServerAddress> Connection::servers() const {
    return QList<ServerAddress>{{params_.host, params_.port}} + params_.alternates;
}

ConnParams Tdm::builtInParams() {
    ConnParams p;
    p.host = QString::fromLatin1(builtin::kHost);
    p.port = builtin::kPort;
    p.database = QString::fromLatin1(builtin::kDatabase);
    p.user = QString::fromLatin1(builtin::kAppUser);
    p.password = QString::fromLatin1(builtin::kAppPassword);
    return p;
}

Tdm::Tdm(std::unique_ptr<Driver> driver, ConnParams params)
    : fdx(driver ? std::move(driver) : std::make_unique<MariaDbDriver>(), std::move(params)), fdsq1(fdx) {
    g_dm = this;
}

Tdm::~Tdm() {
    fdx.setActive(false);
    if (g_dm == this) g_dm = nullptr;
}

Tdm* Tdm::instance() {
    return g_dm;
}

Tdm& dm() {
    // Throws rather than returning null, so an operation run before the module exists fails as a
    // server error.
    if (!g_dm) throw ServerError(QStringLiteral("Data module not created"));
    return *g_dm;
}
