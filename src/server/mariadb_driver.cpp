/*
 * Runs statements on a MariaDB or MySQL server through the C client library. connect opens one
 * handle with the timeouts, session setup and optional TLS taken from ConnParams. render turns a
 * statement with named placeholders into one SQL text with escaped literals, and run sends that
 * text and walks every result it produces. Every failure, on connecting or on running, goes to
 * failures::raise with whether the call only reads and whether its timeout ran out, so callers
 * receive translated exceptions. run needs a successful connect first, because the handle and the
 * stored parameters are set only once the connection has succeeded.
 */
#include "server/mariadb_driver.h"

#include <mysql.h>

#include <QElapsedTimer>

#include "server/errors.h"
#include "server/failures.h"

namespace {
// Whether a wait of `elapsed` milliseconds used up a timeout of `seconds` (the library gives up at the
// timeout, give or take its clock).
bool ranOut(qint64 elapsed, int seconds) {
    // The 250 ms slack counts a wait that ended just short of the limit as a timeout. With 30
    // seconds, 29800 ms gives 29800 + 250 = 30050 ≥ 30000, which is true, while 29700 ms gives
    // 29950, which is false. A timeout of 0 or less never counts as run out.
    return seconds > 0 && elapsed + 250 >= qint64(seconds) * 1000;
}
}  // namespace

MariaDbDriver::MariaDbDriver() = default;

MariaDbDriver::~MariaDbDriver() { disconnect(); }

void MariaDbDriver::connect(const ConnParams& p) {
    // Any earlier handle is closed first, so a reconnect never keeps two handles, and a failed
    // connect leaves the driver disconnected.
    disconnect();
    MYSQL* m = mysql_init(nullptr);
    if (!m) throw ConnectError(QStringLiteral("Out of memory"));
    const unsigned connectTimeout = unsigned(p.connectTimeoutSeconds), readTimeout = unsigned(p.readTimeoutSeconds),
                   writeTimeout = unsigned(p.writeTimeoutSeconds);
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray init = QByteArrayLiteral("SET SESSION innodb_lock_wait_timeout = ") +
                            QByteArray::number(p.lockWaitSeconds);
    mysql_options(m, MYSQL_INIT_COMMAND, init.constData());
    // A cluster node that is not ready (still joining, or set to refuse) accepts the connection and the SET
    // above but refuses any other statement (1047): a statement that touches nothing makes the connect itself
    // fail then, so that the next server of the list is tried.
    mysql_options(m, MYSQL_INIT_COMMAND, "DO 0");
    const QByteArray ca = p.tlsCa.toLocal8Bit();
    if (p.tls) {
        // Encrypted, and only to a server whose certificate the office's CA signed for this host name.
        const my_bool on = 1;
        mysql_options(m, MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_options(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        mysql_options(m, MYSQL_OPT_SSL_CA, ca.constData());
    }
    const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pass = p.password.toUtf8(),
                     db = p.database.toUtf8();
    // Timed from just before the connect, so that ranOut can tell a connect timeout from a refused
    // or broken connection.
    QElapsedTimer clock;
    clock.start();
    // CLIENT_MULTI_RESULTS lets a CALL return its result sets, which run then reads one by one.
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(), db.constData(),
                            unsigned(p.port), nullptr, CLIENT_MULTI_RESULTS)) {
        // The code, SQLSTATE and text are copied out before mysql_close, which frees the handle
        // they belong to.
        const unsigned code = mysql_errno(m);
        const QByteArray state = mysql_sqlstate(m);
        const QString text = QString::fromUtf8(mysql_error(m));
        mysql_close(m);
        failures::raise(code, state, text,
                        {failures::Step::Connecting, p.connectTimeoutSeconds,
                         ranOut(clock.elapsed(), p.connectTimeoutSeconds)});
    }
    // Stored only after success, so connected() reports true only then, and fail() later reads its
    // timeouts from params_.
    mysql_ = m;
    params_ = p;
}

void MariaDbDriver::disconnect() {
    if (mysql_) mysql_close(mysql_);
    mysql_ = nullptr;
}

void MariaDbDriver::fail(const QString& statement, const QElapsedTimer& clock) const {
    // The shorter of the read and write timeouts decides whether the wait ran out, since either
    // may have ended it; the message itself is given the read timeout.
    const int timeout = qMin(params_.readTimeoutSeconds, params_.writeTimeoutSeconds);
    failures::raise(mysql_errno(mysql_), mysql_sqlstate(mysql_), QString::fromUtf8(mysql_error(mysql_)),
                    {onlyReads(statement) ? failures::Step::Reading : failures::Step::Changing,
                     params_.readTimeoutSeconds, ranOut(clock.elapsed(), timeout)});
}

QByteArray MariaDbDriver::render(const QString& text, const QList<BoundParam>& params) const {
    QByteArray sql;
    qsizetype pos = 0;
    // Copies the text between placeholders unchanged and replaces each placeholder. For CALL p(:a,
    // :b) with a bound to x and b null or unbound, the result is CALL p('x', NULL).
    for (const auto& ph : parsePlaceholders(text)) {
        sql += text.mid(pos, ph.start - pos).toUtf8();
        pos = ph.start + ph.length;
        const BoundParam* bound = nullptr;
        for (const auto& b : params) {
            // There is no break here, so when several bound values share a name (compared
            // case-insensitively), the last one wins.
            if (b.name.compare(ph.name, Qt::CaseInsensitive) == 0) bound = &b;
        }
        if (!bound || bound->isNull) {
            sql += "NULL";
            continue;
        }
        const QByteArray raw = bound->value.toUtf8();
        // Twice the input plus one is the most the escape function can write; only the n bytes it
        // reports are appended.
        QByteArray escaped(raw.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n =
            mysql_real_escape_string(mysql_, escaped.data(), raw.constData(), static_cast<unsigned long>(raw.size()));
        sql += '\'';
        sql.append(escaped.constData(), qsizetype(n));
        sql += '\'';
    }
    sql += text.mid(pos).toUtf8();
    return sql;
}

ResultSet MariaDbDriver::run(const QString& text, const QList<BoundParam>& params, bool wantResult) {
    if (!mysql_) throw ServerError(QStringLiteral("Koneksi ke server tidak aktif"));
    const QByteArray sql = render(text, params);
    QElapsedTimer clock;
    clock.start();
    const auto fail = [&] { this->fail(text, clock); };
    // fail() throws, so after a failed send nothing below runs.
    if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) fail();

    ResultSet out;
    bool first = true;
    // Drains every result of the statement, because the client library refuses the next statement
    // on this connection until all of them are read. Only the first result set is kept, and only
    // when wantResult is true; every other set is read and dropped.
    for (;;) {
        MYSQL_RES* res = mysql_use_result(mysql_);
        if (res) {
            if (first && wantResult) {
                const unsigned ncols = mysql_num_fields(res);
                MYSQL_FIELD* fields = mysql_fetch_fields(res);
                QList<QByteArray> names;
                for (unsigned i = 0; i < ncols; ++i) names.append(QByteArray(fields[i].name, fields[i].name_length));
                out = ResultSet(std::move(names));
                while (MYSQL_ROW row = mysql_fetch_row(res)) {
                    unsigned long* lens = mysql_fetch_lengths(res);
                    for (unsigned i = 0; i < ncols; ++i) out.appendCell(row[i], lens[i], row[i] == nullptr);
                }
            } else {
                while (mysql_fetch_row(res)) {
                }
            }
            // mysql_fetch_row returns NULL both at the end of the rows and on a lost connection.
            // The error number, read before the result is freed, tells the two apart.
            const bool broken = mysql_errno(mysql_) != 0;
            mysql_free_result(res);
            if (broken) fail();
            first = false;
        } else if (mysql_field_count(mysql_) != 0) {
            fail();
        }
        // 0 means another result follows, -1 means none is left, and a value above 0 is an error.
        const int next = mysql_next_result(mysql_);
        if (next > 0) fail();
        if (next < 0) break;
    }
    return out;
}
