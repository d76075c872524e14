/*
 * Runs each data operation as connect, one body on the shared query, then close, turning any
 * failure into a warning and a false result. run connects through an installed connector, or else
 * by reopening the data module's connection. It then passes dm().fdsq1 to the body and closes on
 * every path. readRecord and prepare build single reads and statements on top of it.
 */
#include "services/operation.h"

#include "server/errors.h"
#include "server/tdm.h"
#include "widgets/seams.h"

namespace op {

static std::function<void()>& connector() {
    static std::function<void()> c;
    return c;
}

void setConnector(std::function<void()> connect) {
    connector() = std::move(connect);
}

static void serverConnect() {
    if (connector()) {
        connector()();
    } else {
        // Closed first so each operation starts on a newly opened connection.
        dm().fdx.setActive(false);
        dm().fdx.setActive(true);
    }
}

// Ends an operation: the shared query lets go of its result (the screen holds what it showed, so a large
// list is not kept twice) and the connection closes.
static void serverClose() {
    dm().fdsq1.close();
    dm().fdx.setActive(false);
}

static QString errorText(const QString& own, const QString& fixedError, Reason reason) {
    if (fixedError.isEmpty()) return own;
    // With own text X and Reason::Below the result is the fixed text, two carriage returns, then
    // X; with Hidden, or an empty X, it is the fixed text alone.
    if (reason == Reason::Below && !own.isEmpty()) return fixedError + QStringLiteral("\r\r") + own;
    return fixedError;
}

bool run(const QString& connectFail, const std::function<void(Query&)>& body, const QString& fixedError,
         Reason reason) {
    try {
        serverConnect();
    } catch (const std::exception& e) {
        msg::warning(connectFail.isEmpty() ? QString::fromUtf8(e.what()) : connectFail);
        serverClose();
        return false;
    }
    try {
        body(dm().fdsq1);
    } catch (const DbError& e) {
        msg::warning(errorText(e.message(), fixedError, reason));
        serverClose();
        return false;
    } catch (const std::exception& e) {
        msg::warning(errorText(QString::fromUtf8(e.what()), fixedError, reason));
        serverClose();
        return false;
    }
    serverClose();
    return true;
}

bool readRecord(const QString& text, std::initializer_list<std::pair<QString, QString>> params,
                const std::function<void(Query&)>& read) {
    bool found = false;
    const bool ok = run(kConnectSistem, [&](Query& q) {
        prepare(q, text, params);
        q.open();
        if (q.recordCount() == 0) {
            msg::warning(QStringLiteral("Data tidak tersedia!"));
            return;
        }
        q.first();
        read(q);
        found = true;
    });
    // A run that ended on an empty result still returns false, since found stays false.
    return ok && found;
}

void prepare(Query& q, const QString& text, std::initializer_list<std::pair<QString, QString>> params) {
    q.close();
    q.setText(text);
    for (const auto& [name, value] : params) q.paramByName(name) = value;
}

}  // namespace op
