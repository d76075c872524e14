// Every statement the client sends names a procedure the server has, with exactly those
// parameters in that order; and the application account may execute exactly those procedures.
#include <QRegularExpression>
#include <QtTest>

#include "app/catalogue.h"
#include "fake_driver.h"
#include "server/statement.h"
#include "testkit.h"

class TestContract : public QObject {
    Q_OBJECT
private slots:
    void everyCallMatchesAServerProcedure() {
        // name -> parameter names in order, as the server declares them
        QHash<QString, QStringList> server;
        for (const QString& row : rootSql("SELECT r.ROUTINE_NAME, IFNULL(GROUP_CONCAT(p.PARAMETER_NAME ORDER BY "
                                          "p.ORDINAL_POSITION SEPARATOR ','), '') FROM information_schema.ROUTINES r "
                                          "LEFT JOIN information_schema.PARAMETERS p ON p.SPECIFIC_SCHEMA = "
                                          "r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.ROUTINE_NAME AND "
                                          "p.ORDINAL_POSITION > 0 WHERE r.ROUTINE_SCHEMA = 'farmasi_karvelo' AND "
                                          "r.ROUTINE_TYPE = 'PROCEDURE' GROUP BY r.ROUTINE_NAME")) {
            const QStringList cols = row.split(u'\t');
            server.insert(cols[0], cols.value(1).isEmpty() ? QStringList{} : cols.value(1).split(u','));
        }
        static const QRegularExpression call(QStringLiteral(R"(^\s*call\s+`?([A-Za-z0-9_]+)`?\s*\()"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QStringList statements = clientStatements();
        QVERIFY(!statements.isEmpty());
        // Procedure names are case-insensitive on the server, so one procedure may answer two spellings the
        // client uses; each procedure must still be called at least once with its exact capitals.
        QHash<QString, QString> byLower;
        for (auto it = server.cbegin(); it != server.cend(); ++it) byLower.insert(it.key().toLower(), it.key());
        QSet<QString> exactlyCalled, called;
        // Parameters travel by position; a procedure called from two screens whose placeholders are named
        // differently (the funding-source list and its lookup) must match the server's names in one of them.
        QHash<QString, QList<QStringList>> sentByProc;
        QStringList problems;
        for (const QString& text : statements) {
            const auto m = call.match(text);
            if (!m.hasMatch()) {
                problems << "not a CALL: " + text;
                continue;
            }
            const QString spelled = m.captured(1);
            const QString name = byLower.value(spelled.toLower());
            if (name.isEmpty()) {
                problems << "no procedure " + spelled;
                continue;
            }
            called.insert(name);
            if (name == spelled) exactlyCalled.insert(name);
            QStringList sent;
            for (const auto& p : parsePlaceholders(text)) sent << p.name;
            sentByProc[name].append(sent);
        }
        for (auto it = sentByProc.cbegin(); it != sentByProc.cend(); ++it) {
            const QStringList& declared = server.value(it.key());
            bool named = false;
            for (const QStringList& sent : it.value()) {
                named = named || sent == declared;
                if (sent.size() != declared.size())
                    problems << it.key() + ": client sends (" + sent.join(", ") + ") but the server declares (" +
                                    declared.join(", ") + ")";
            }
            if (!named)
                problems << it.key() + ": no call names the parameters as the server does (" + declared.join(", ") + ")";
        }
        for (const QString& name : called)
            if (!exactlyCalled.contains(name)) problems << "procedure " + name + " is never called with its exact capitals";
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // Least privilege: the account's grants, procedure by procedure, are the procedures the client calls;
    // nothing on the whole database, no building block.
    void accountExecutesExactlyTheClientsProcedures() {
        QHash<QString, QString> byLower;  // the server's procedure names by their lower case
        for (const QString& name : rootSql("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA "
                                           "= 'farmasi_karvelo' AND ROUTINE_TYPE = 'PROCEDURE'"))
            byLower.insert(name.toLower(), name);
        QSet<QString> called;
        for (const QString& text : clientStatements())
            called.insert(byLower.value(FakeDriver::procedureOf(text).toLower(), "<unknown> " + text));
        QVERIFY(called.size() > 50);
        for (const QString host : {"127.0.0.1", "localhost"}) {
            QSet<QString> granted;
            for (const QString& row : rootSql("SELECT Routine_name, Routine_type, Proc_priv FROM mysql.procs_priv "
                                              "WHERE Db = 'farmasi_karvelo' AND User = 'farmasi_app' AND Host = '" +
                                              host + "'")) {
                const QStringList c = row.split(u'\t');
                QCOMPARE(c.mid(1), (QStringList{"PROCEDURE", "Execute"}));
                granted.insert(c[0]);
            }
            QCOMPARE(granted - called, QSet<QString>{});
            QCOMPARE(called - granted, QSet<QString>{});
        }
        QCOMPARE(rootSql("SELECT GRANTEE, PRIVILEGE_TYPE FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE LIKE "
                         "'''farmasi_app''@%' AND TABLE_SCHEMA = 'farmasi_karvelo' UNION ALL SELECT GRANTEE, "
                         "PRIVILEGE_TYPE FROM "
                         "information_schema.USER_PRIVILEGES WHERE GRANTEE LIKE '''farmasi_app''@%' AND "
                         "PRIVILEGE_TYPE <> 'USAGE'"),
                 QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
