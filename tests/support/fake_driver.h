#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "server/driver.h"

// A driver for tests: records every connect, close and statement with its parameters by name,
// and answers with scripted rows or scripted errors.
class FakeDriver : public Driver {
public:
    struct Call {
        QString text;
        QList<BoundParam> params;  // in placeholder order
        bool open = false;         // true: opened for a result; false: executed
        // The value sent for `name` (case-insensitive); "<unset>" when no value was set, "<absent>" when the
        // statement has no such placeholder.
        QString param(const QString& name) const;
        QStringList paramNames() const;
    };

    struct Answer {
        enum Kind { Rows, Error, Refusal, Failure } kind = Rows;
        QStringList columns;
        QList<QStringList> rows;
        QString error;
        unsigned code = 0;  // Failure: the server's error number
        bool timedOut = false;
    };

    // Answers are taken in order, one per statement; without one, a statement whose procedure has a
    // standing answer (`answerFor`) gets that; otherwise an empty result.
    void queueRows(QStringList columns, QList<QStringList> rows = {});
    void queueError(const QString& message);
    // A procedure's refusal (SQLSTATE 45000) with its message.
    void queueRefusal(const QString& message);
    // A failure the server reports with its error number and text, translated as the MariaDB driver does.
    void queueFailure(unsigned code, const QString& text, bool timedOut = false);
    void answerFor(const QString& procedure, QStringList columns, QList<QStringList> rows = {});
    void errorFor(const QString& procedure, const QString& message);
    // The next `count` connects fail with `message`.
    void failConnects(int count = 1, const QString& message = QStringLiteral("Can't connect to server"));
    // Servers ("host:port") that never answer: a connect to one fails with the library's wording.
    QStringList downServers;
    // How long each statement takes before it is answered, as on a slow server or a large result.
    int statementMillis = 0;
    // The thread the last statement ran on.
    class QThread* ranOn = nullptr;

    void connect(const ConnParams& params) override;
    void disconnect() override;
    bool connected() const override { return connected_; }
    ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) override;

    // The procedure named in a CALL statement, or empty.
    static QString procedureOf(const QString& text) { return ::procedureOf(text); }

    QList<Call> calls;   // every statement run
    QList<ConnParams> connectAttempts;  // the parameters of every connect, answered or not
    QStringList events;  // "connect", "connect failed", "close", "open <text>", "exec <text>"
    int connects = 0;
    void clear() {
        calls.clear();
        events.clear();
        connectAttempts.clear();
        connects = 0;
    }

private:
    std::deque<Answer> queue_;
    QHash<QString, Answer> standing_;
    int failConnects_ = 0;
    QString failMessage_;
    bool connected_ = false;
    int readTimeout_ = 0;
};
