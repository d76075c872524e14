#pragma once
#include <QList>
#include <QString>

// A statement with named placeholders (":var_nama"), as the screens write it.
struct Placeholder {
    QString name;
    qsizetype start = 0;   // position of the colon
    qsizetype length = 0;  // colon and name
};

// Placeholders in text order; colons inside quotes or backquotes are not placeholders.
QList<Placeholder> parsePlaceholders(const QString& text);

// The distinct names, in the order of their first appearance.
QStringList placeholderNames(const QString& text);

// One bound parameter as the driver receives it.
struct BoundParam {
    QString name;
    QString value;
    bool isNull = true;
};

// The statement that calls `procedure` with one named placeholder per parameter, in order:
// "CALL `name`(:a, :b) ". The document line list's own statements are written without the trailing blank.
QString callText(const QString& procedure, const QStringList& params, bool trailingBlank = true);

// The procedure a CALL statement names (without backquotes); empty when the text is no CALL.
QString procedureOf(const QString& text);

// Whether the call only reads, by the procedure families' names (lists, single-record reads, lookups, reports,
// status and password checks, login, version check). Any other call may change data.
bool onlyReads(const QString& text);
