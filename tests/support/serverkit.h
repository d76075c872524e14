#pragma once
// The real-server test kit: the client's own statements run through the data path, and a world of records
// (units, an administrator's session, the lists a document and a catalogue item need) that one test run
// makes under its own tag, so that runs beside each other never see each other's rows.
#include <QHash>
#include <QList>
#include <QString>

struct DocKind;

using Row = QHash<QString, QString>;
using Values = QHash<QString, QString>;

struct World {
    QString tag, unit, partner, admin, adminUser, adminNip, role, jenis, satuan, dana, pbf, prcp, program;
    int serial = 0;
    // Makes the world on the private test server under a new tag starting with `prefix`: a warehouse unit
    // (`unit`) and a health centre (`partner`), an administrator role and user of the warehouse with a live
    // session (`admin`), a kind, a unit of measure, a funding source, a PBF, a principal and a programme.
    void make(const QString& prefix);
    // A plain name no other run or row uses.
    QString fresh(const QString& what);
    QString freshNip();
};
extern World w;

// The client's own statement for the procedure whose placeholders all have values (procedure names compare
// without case, as on the server; one procedure may be called from two screens under other names).
QString statementOf(const QString& proc, const Values& values);

// Runs the client's statement for `proc` through the data path (MariaDB driver, shared query) with every
// placeholder bound from `v`; returns the rows by column name. A refusal or error is thrown as ServerError.
QList<Row> call(const QString& proc, const Values& v);

// The rows whose `column` is exactly `value`.
QList<Row> withValue(const QList<Row>& rows, const QString& column, const QString& value);

// Values every master save needs besides its free texts.
Values masterDefaults();

// Today at 01:01:01, as a date edit sends it.
QString today();

// A document header of the kind for the world's unit.
Values documentValues(const DocKind& k, const QString& no, const QString& note);
// The documents of the unit whose number and note contain these texts, literally.
QList<Row> documents(const DocKind& k, const QString& no, const QString& note);
// A new document of the kind in draft; its key.
QString newDocument(const DocKind& k, const QString& no);

// A line of 5 of the catalogue item in the batch, expiring in two years.
Values lineValues(const QString& doc, const QString& sediaan, const QString& batch);
// A catalogue item of the run named so; its key.
QString newSediaan(const QString& name, const QString& jenis = w.jenis, const QString& program = {});
