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
    busy::Scope wait;
    driver_->connect(params_);
}

ConnParams Tdm::builtInParams() {
    return ConnParams{QStringLiteral(FARVESTA_SERVER_HOST), builtin::kPort, QString::fromLatin1(builtin::kDatabase),
                      QString::fromLatin1(builtin::kAppUser), QString::fromLatin1(builtin::kAppPassword)};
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
    if (!g_dm) throw ServerError(QStringLiteral("Data module not created"));
    return *g_dm;
}
