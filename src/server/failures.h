#pragma once
#include <QByteArray>
#include <QString>

#include "server/errors.h"

// The one translation of failures reported by the server or the client library into what the user reads: each
// known kind gets a plain Indonesian message with the original text beneath it for support. A procedure's own
// refusal (SQLSTATE 45000) is already meant for the user and stays as it is.
namespace failures {

// Where the failure happened.
enum class Step {
    Connecting,
    Reading,   // a call that only reads: nothing can have changed
    Changing,  // a call that may change data: if the answer was lost, the change may have reached the server
};

struct Context {
    Step step = Step::Reading;
    int timeoutSeconds = 0;  // the wait that ran out, for the message
    bool timedOut = false;   // the wait ran out (rather than the connection breaking)
};

// The kind of a failure from the error number, SQLSTATE and text the server or client library reported.
Failure classify(unsigned code, const QByteArray& sqlstate, const QString& text, const Context& context);

// The Indonesian message of a kind; empty for Failure::Other.
QString message(Failure failure, const Context& context);

// The error to throw: ConnectError while connecting, Refusal for SQLSTATE 45000, ServerError otherwise.
[[noreturn]] void raise(unsigned code, const QByteArray& sqlstate, const QString& text, const Context& context);

}  // namespace failures
