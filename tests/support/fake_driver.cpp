/*
 * Stands in for the server driver in tests. Every connect, close and statement is logged. Each
 * statement is answered from a first-in, first-out queue of scripted answers; when the queue is
 * empty it gets the standing answer kept under its lowercased procedure name, and otherwise an
 * empty result. Connects fail for listed down servers, or while the countdown set by failConnects
 * lasts. A statement needs a successful connect first. A scripted Failure goes through
 * failures::raise, with the step chosen by onlyReads and the read timeout kept from the last
 * connect attempt.
 */
#include "fake_driver.h"

#include <QThread>

#include "server/errors.h"
#include "server/failures.h"

QString FakeDriver::Call::param(const QString& name) const {
    for (const auto& p : params) {
        // The first parameter whose name matches wins; a later parameter with the same name is
        // never looked at.
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p.isNull ? QStringLiteral("<unset>") : p.value;
    }
    return QStringLiteral("<absent>");
}

QStringList FakeDriver::Call::paramNames() const {
    QStringList out;
    for (const auto& p : params) out.append(p.name);
    return out;
}

void FakeDriver::queueRows(QStringList columns, QList<QStringList> rows) {
    // The braces follow the order of Answer's fields (kind, columns, rows, error), so code and
    // timedOut keep their defaults.
    queue_.push_back({Answer::Rows, std::move(columns), std::move(rows), {}});
}

void FakeDriver::queueError(const QString& message) { queue_.push_back({Answer::Error, {}, {}, message}); }

void FakeDriver::queueRefusal(const QString& message) {
    queue_.push_back({Answer::Refusal, {}, {}, message});
}

void FakeDriver::queueFailure(unsigned code, const QString& text, bool timedOut) {
    Answer a;
    a.kind = Answer::Failure;
    a.error = text;
    a.code = code;
    a.timedOut = timedOut;
    queue_.push_back(a);
}

void FakeDriver::answerFor(const QString& procedure, QStringList columns, QList<QStringList> rows) {
    // The key is lowercased because run lowercases the procedure it finds, so either side may use
    // any case. A second call for the same procedure replaces the answer, and standing answers are
    // never used up.
    standing_[procedure.toLower()] = {Answer::Rows, std::move(columns), std::move(rows), {}};
}

void FakeDriver::errorFor(const QString& procedure, const QString& message) {
    standing_[procedure.toLower()] = {Answer::Error, {}, {}, message};
}

void FakeDriver::failConnects(int count, const QString& message) {
    failConnects_ = count;
    failMessage_ = message;
}

void FakeDriver::connect(const ConnParams& params) {
    connectAttempts.append(params);
    if (downServers.contains(QStringLiteral("%1:%2").arg(params.host).arg(params.port))) {
        events.append(QStringLiteral("connect failed"));
        throw ConnectError(QStringLiteral("Can't connect to server on '%1' (111)").arg(params.host));
    }
    readTimeout_ = params.readTimeoutSeconds;
    // For example, after failConnects(2) two connects throw and the third succeeds; connects
    // counts only the successful ones.
    if (failConnects_ > 0) {
        --failConnects_;
        events.append(QStringLiteral("connect failed"));
        throw ConnectError(failMessage_);
    }
    ++connects;
    connected_ = true;
    events.append(QStringLiteral("connect"));
}

void FakeDriver::disconnect() {
    if (connected_) events.append(QStringLiteral("close"));
    connected_ = false;
}

ResultSet FakeDriver::run(const QString& text, const QList<BoundParam>& params, bool wantResult) {
    // The check comes before anything is recorded, so a statement on a closed connection leaves
    // calls, events and ranOn unchanged.
    if (!connected_) throw ServerError(QStringLiteral("Koneksi ke server tidak aktif"));
    if (statementMillis > 0) QThread::msleep(static_cast<unsigned long>(statementMillis));
    ranOn = QThread::currentThread();
    calls.append({text, params, wantResult});
    events.append((wantResult ? QStringLiteral("open ") : QStringLiteral("exec ")) + text);
    Answer answer;
    // The queue always wins; a standing answer is used only once the queue is empty.
    if (!queue_.empty()) {
        answer = queue_.front();
        queue_.pop_front();
    } else if (auto it = standing_.constFind(procedureOf(text).toLower()); it != standing_.constEnd()) {
        answer = *it;
    }
    if (answer.kind == Answer::Error) throw ServerError(answer.error);
    if (answer.kind == Answer::Refusal) throw ::Refusal(answer.error);
    if (answer.kind == Answer::Failure) {
        failures::raise(answer.code, "HY000", answer.error,
                        {onlyReads(text) ? failures::Step::Reading : failures::Step::Changing, readTimeout_,
                         answer.timedOut});
    }
    ResultSet rs(QList<QByteArray>{});
    QList<QByteArray> cols;
    for (const auto& c : answer.columns) cols.append(c.toUtf8());
    rs = ResultSet(cols);
    // Each row is fitted to the columns: columns {a, b} with row {x} give x and then a null, and
    // cells past the last column are dropped.
    for (const auto& row : answer.rows) {
        for (int i = 0; i < answer.columns.size(); ++i) {
            if (i < row.size()) {
                rs.appendCell(row[i]);
            } else {
                rs.appendNull();
            }
        }
    }
    return rs;
}
