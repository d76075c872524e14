// Every statement the client sends names a procedure the server has, with exactly those
// parameters in that order.
#include <QRegularExpression>
#include <QtTest>

#include "app/catalogue.h"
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
        QStringList problems;
        for (const QString& text : statements) {
            const auto m = call.match(text);
            if (!m.hasMatch()) {
                problems << "not a CALL: " + text;
                continue;
            }
            const QString name = m.captured(1);
            // Procedure names are matched exactly, capitals included.
            if (!server.contains(name)) {
                problems << "no procedure " + name;
                continue;
            }
            QStringList sent;
            for (const auto& p : parsePlaceholders(text)) sent << p.name;
            if (sent != server.value(name))
                problems << name + ": client sends (" + sent.join(", ") + ") but the server declares (" +
                                server.value(name).join(", ") + ")";
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
};

QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
