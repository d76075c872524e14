#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

#include "server/resultset.h"
#include "server/statement.h"

class Connection;

// A named parameter of the shared query: `q.paramByName("var_nama") = text;`
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    Param& operator=(const QString& value) {
        value_ = value;
        null_ = false;
        return *this;
    }
    const QString& name() const { return name_; }
    const QString& asString() const { return value_; }
    bool isNull() const { return null_; }
    void clear() {
        value_.clear();
        null_ = true;
    }

private:
    QString name_;
    QString value_;
    bool null_ = true;
};

// A column of the current row. Reading a value that cannot be converted throws ServerError.
class Field {
public:
    Field(const ResultSet* rs, int row, int col, QString name) : rs_(rs), row_(row), col_(col), name_(std::move(name)) {}
    QString asString() const;  // SQL NULL reads as empty text
    QByteArrayView bytes() const;
    QDateTime asDateTime() const;
    double asFloat() const;
    qint64 asInteger() const;
    bool isNull() const;

private:
    const ResultSet* rs_;
    int row_;
    int col_;
    QString name_;
};

// The one shared query through which every call goes.
class Query {
public:
    explicit Query(Connection& connection) : connection_(connection) {}

    void close();
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QStringList paramNames() const;
    // Throws ServerError when the statement has no such placeholder.
    Param& paramByName(const QString& name);

    void open();     // runs the statement and holds its result; current row is the first
    void execSql();  // runs a changing statement

    bool active() const { return active_; }
    int recordCount() const { return active_ ? result_.rowCount() : 0; }
    void first() { row_ = 0; }
    void next() {
        if (row_ < recordCount()) ++row_;
    }
    bool eof() const { return row_ >= recordCount(); }
    int recNo() const { return eof() ? 0 : row_ + 1; }
    int currentRow() const { return row_; }
    Field fieldByName(const QString& name) const;

    const ResultSet& result() const { return result_; }

private:
    QList<BoundParam> bound() const;
    ResultSet run(bool wantResult);
    Connection& connection_;
    QString text_;
    QList<Param> params_;
    ResultSet result_;
    bool active_ = false;
    int row_ = 0;
};
