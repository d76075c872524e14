#pragma once
#include <QString>
#include <exception>
#include <string>

// What went wrong on the road to the server, as far as the user needs to know.
enum class Failure {
    Other,           // shown with the error's own text
    Unreachable,     // no server answers at the address (refused, unknown host, no answer while connecting)
    AccountRefused,  // the server refused the program's account or database
    TlsRefused,      // the server's certificate is not one the settings' CA signed for its address
    TlsMissing,      // the settings ask for TLS, and the server offers none
    NotReady,        // the server is starting, stopping, read-only or full
    Timeout,         // no answer within the read or write timeout during a call
    Lost,            // the connection broke during a call
    Deadlock,        // the server rolled the whole call back to break a deadlock
    LockWait,        // a row stayed locked by another session longer than the lock wait
    TooLong,         // a text longer than its column or the packet limit
    BadText,         // a text with characters the column cannot hold
};

// Errors of the road to the server carry the text the user will see; a translated failure keeps the server's
// (or the client library's) own text as `detail`, which the message shows beneath.
class DbError : public std::exception {
public:
    explicit DbError(QString message, Failure failure = Failure::Other, QString detail = {})
        : message_(std::move(message)), detail_(std::move(detail)), failure_(failure), utf8_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }
    Failure failure() const { return failure_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    QString detail_;
    Failure failure_;
    std::string utf8_;
};

// The server could not be reached or refused the account.
class ConnectError : public DbError {
public:
    using DbError::DbError;
};

// The server or the client library reported an error while a statement ran,
// or a value read from the result could not be converted.
class ServerError : public DbError {
public:
    using DbError::DbError;
};

// A procedure refused the operation with a message meant for the user (SQLSTATE 45000).
class Refusal : public ServerError {
public:
    using ServerError::ServerError;
};
