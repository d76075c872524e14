#pragma once
#include <QString>
#include <exception>
#include <string>

// Errors of the road to the server carry the text the user will see.
class DbError : public std::exception {
public:
    explicit DbError(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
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
