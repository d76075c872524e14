/*
 * Reads typed values from the current row of a fetched result, and runs and walks the shared
 * Query. setText parses the placeholders into Params, which callers fill by name. open and execSql
 * bind the Params' current values and pass them to the connection's driver; open also keeps the
 * ResultSet and puts the cursor on its first row. A Field points at the query's own result, so a
 * later close, open or execSql changes what the Field reads.
 */
#include "server/query.h"

#include <QLocale>
#include <QThread>

#include "server/busy.h"
#include "server/errors.h"
#include "server/tdm.h"

QString Field::asString() const {
    const QByteArrayView b = bytes();
    return QString::fromUtf8(b.data(), b.size());
}

QByteArrayView Field::bytes() const {
    return rs_->cell(row_, col_);
}

bool Field::isNull() const {
    return rs_->isNull(row_, col_);
}

QDateTime Field::asDateTime() const {
    // NULL reads as an invalid QDateTime. Otherwise the formats are tried longest first, so a
    // value with milliseconds keeps them and a bare date reads as midnight.
    if (isNull()) return {};
    const QString s = asString().trimmed();
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (dt.isValid()) return dt;
    }
    throw ServerError(QStringLiteral("'%1' is not a valid date and time").arg(s));
}

double Field::asFloat() const {
    // NULL reads as 0, which a caller can tell apart from a stored zero only through isNull.
    if (isNull()) return 0.0;
    bool ok = false;
    const double v = bytes().toByteArray().trimmed().toDouble(&ok);
    if (!ok) throw ServerError(QStringLiteral("'%1' is not a valid floating point value").arg(asString()));
    return v;
}

qint64 Field::asInteger() const {
    if (isNull()) return 0;
    bool ok = false;
    const qint64 v = bytes().toByteArray().trimmed().toLongLong(&ok);
    if (!ok) throw ServerError(QStringLiteral("'%1' is not a valid integer value").arg(asString()));
    return v;
}

void Query::close() {
    result_ = ResultSet();
    active_ = false;
    row_ = 0;
}

void Query::setText(const QString& text) {
    // Dropping the old result and rebuilding params_ means values set for an earlier statement
    // never carry over. Each distinct placeholder gets one Param, which stays null until it is
    // assigned.
    close();
    text_ = text;
    params_.clear();
    for (const auto& n : placeholderNames(text)) params_.append(Param(n));
}

QStringList Query::paramNames() const {
    QStringList out;
    for (const auto& p : params_) out.append(p.name());
    return out;
}

Param& Query::paramByName(const QString& name) {
    for (auto& p : params_) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return p;
    }
    throw ServerError(QStringLiteral("Parameter '%1' not found").arg(name));
}

QList<BoundParam> Query::bound() const {
    QList<BoundParam> out;
    for (const auto& p : params_) out.append({p.name(), p.asString(), p.isNull()});
    return out;
}

ResultSet Query::run(bool wantResult) {
    if (!connection_.active()) throw ServerError(QStringLiteral("Koneksi ke server tidak aktif"));
    const ConnParams& p = connection_.params();
    // The values are taken once, so every retry sends the same call.
    const QList<BoundParam> values = bound();
    ResultSet out;
    busy::run([&] {
        // A deadlock rolls the whole call back on the server (every changing procedure is one transaction), so
        // the same call is repeated a few times, after a short pause that grows, before the user is told.
        for (int attempt = 0;; ++attempt) {
            try {
                out = connection_.driver().run(text_, values, wantResult);
                return;
            } catch (const ServerError& e) {
                // Any other failure, and a deadlock after the last retry, goes straight to the
                // caller.
                if (e.failure() != Failure::Deadlock || attempt >= p.deadlockRetries) throw;
            }
            // The pause doubles with each attempt. With a 100 ms pause and 3 retries, the call
            // runs up to four times, waiting 100, 200 and 400 ms in between.
            QThread::msleep(static_cast<unsigned long>(p.deadlockPauseMillis) << attempt);
        }
    });
    return out;
}

void Query::open() {
    // Closing first leaves the query inactive with no result if run throws.
    close();
    result_ = run(true);
    active_ = true;
    row_ = 0;
}

void Query::execSql() {
    close();
    // The call's result sets are read and dropped, so the query stays inactive afterwards.
    run(false);
}

Field Query::fieldByName(const QString& name) const {
    const int col = result_.columnIndex(name);
    if (col < 0) throw ServerError(QStringLiteral("Field '%1' not found").arg(name));
    // The column is checked before the row, so a wrong name is reported even on an empty result.
    if (!active_ || eof()) throw ServerError(QStringLiteral("Field '%1': no current record").arg(name));
    return Field(&result_, row_, col, name);
}
