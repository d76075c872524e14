// The shared query: placeholders, parameters by name, reading columns.
#include <QtTest>

#include "server/errors.h"
#include "fake_driver.h"
#include "server/mariadb_driver.h"
#include "server/statement.h"
#include "server/tdm.h"

// Each test gives a Tdm its own FakeDriver; the fake records the calls made through it and serves
// the rows queued on it.
class TestQuery : public QObject {
    Q_OBJECT
private slots:
    // The names come back in order of first appearance, each once; a colon inside single, double
    // or back quotes starts no placeholder, and a comma right after a name ends it.
    void placeholders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("call") << "CALL `login_cek`(:var_user, :var_pass) " << QStringList{"var_user", "var_pass"};
        QTest::newRow("no blank after comma") << "CALL `x`(:var_a,:var_b)" << QStringList{"var_a", "var_b"};
        QTest::newRow("repeated") << "CALL `x`(:a, :b, :a)" << QStringList{"a", "b"};
        QTest::newRow("inside quotes") << "CALL `x`(':no', \":no\", :yes)" << QStringList{"yes"};
        QTest::newRow("colon in backquoted name") << "CALL `a:b`(:v)" << QStringList{"v"};
        QTest::newRow("none") << "call app_version_cek_rolling_v2() " << QStringList{};
    }
    void placeholders() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(placeholderNames(text), names);
    }

    // A parameter is found by name whatever its letter case, and the call sends the parameters
    // under the placeholder names in the order of the text, not in the order they were set.
    void parametersByNameInAnyOrder() {
        auto driver = std::make_unique<FakeDriver>();
        FakeDriver* fake = driver.get();
        Tdm data(std::move(driver));
        Query& q = data.fdsq1;
        data.fdx.setActive(true);
        q.setText("CALL `p`(:var_a, :var_b) ");
        // paramByName returns something that can be assigned to, and the value is kept until
        // execSql.
        q.paramByName("var_b") = "2";
        q.paramByName("VAR_A") = "1";
        q.execSql();
        QCOMPARE(fake->calls.size(), 1);
        QCOMPARE(fake->calls[0].paramNames(), (QStringList{"var_a", "var_b"}));
        QCOMPARE(fake->calls[0].param("var_a"), QString("1"));
        QCOMPARE(fake->calls[0].param("var_b"), QString("2"));
        // An unknown name throws instead of adding a parameter, and opening while the connection
        // is inactive throws as well.
        QVERIFY_THROWS_EXCEPTION(ServerError, q.paramByName("var_c"));
        data.fdx.setActive(false);
        QVERIFY_THROWS_EXCEPTION(ServerError, q.open());
    }

    void readingColumns() {
        auto driver = std::make_unique<FakeDriver>();
        FakeDriver* fake = driver.get();
        Tdm data(std::move(driver));
        Query& q = data.fdsq1;
        // The second row has only one cell; the other three read as NULL.
        fake->queueRows({"a", "tgl", "angka", "bulat"}, {{"x", "2024-03-05 00:00:00", "12.5", "7"}, {"y"}});
        data.fdx.setActive(true);
        q.setText("CALL `p`() ");
        q.open();
        // After open the query stands on the first record, and recNo counts from 1.
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.recNo(), 1);
        // fieldByName matches the column name whatever its letter case: A finds a.
        QCOMPARE(q.fieldByName("A").asString(), QString("x"));
        // A date-time text in the form yyyy-MM-dd hh:mm:ss reads as a QDateTime.
        QCOMPARE(q.fieldByName("tgl").asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(q.fieldByName("angka").asFloat(), 12.5);
        QCOMPARE(q.fieldByName("bulat").asInteger(), 7);
        q.next();
        QCOMPARE(q.recNo(), 2);
        // Missing cells are SQL NULL: empty text, zero numbers.
        QCOMPARE(q.fieldByName("a").asString(), QString("y"));
        QCOMPARE(q.fieldByName("tgl").asString(), QString());
        QCOMPARE(q.fieldByName("bulat").asInteger(), 0);
        QVERIFY_THROWS_EXCEPTION(ServerError, q.fieldByName("nope"));
        // Stepping past the last record sets eof, and reading a field there throws instead of
        // returning NULL.
        q.next();
        QVERIFY(q.eof());
        QVERIFY_THROWS_EXCEPTION(ServerError, q.fieldByName("a"));
    }

    void conversionFailuresAreReadErrors() {
        auto driver = std::make_unique<FakeDriver>();
        Tdm data(std::move(driver));
        // The driver is reached back through the connection after the move; the cast holds because
        // this Tdm was built with a FakeDriver.
        auto* fake = static_cast<FakeDriver*>(&data.fdx.driver());
        fake->queueRows({"d", "f", "i"}, {{"kemarin", "1,5", "7x"}});
        data.fdx.setActive(true);
        data.fdsq1.setText("CALL `p`() ");
        data.fdsq1.open();
        // Each text that can't convert throws ServerError instead of giving 0 or an invalid value:
        // a word as a date, 1,5 with a comma as the decimal sign, and 7x with a trailing letter.
        QVERIFY_THROWS_EXCEPTION(ServerError, data.fdsq1.fieldByName("d").asDateTime());
        QVERIFY_THROWS_EXCEPTION(ServerError, data.fdsq1.fieldByName("f").asFloat());
        QVERIFY_THROWS_EXCEPTION(ServerError, data.fdsq1.fieldByName("i").asInteger());
    }

    void resultSetKeepsBytes() {
        // Cells are appended row by row over the two columns, so four appends make two rows, and
        // cell and isNull take the row first.
        ResultSet rs({"a", "b"});
        rs.appendCell(QString::fromUtf8("Puskesmas Sukamaju \xF0\x9F\x98\x80"));
        rs.appendNull();
        rs.appendCell(QString());
        rs.appendCell(QString("x'\\\""));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(QString::fromUtf8(rs.cell(0, 0).data(), rs.cell(0, 0).size()),
                 QString::fromUtf8("Puskesmas Sukamaju \xF0\x9F\x98\x80"));
        // appendNull marks a NULL, but an empty QString is an empty value that is not NULL.
        QVERIFY(rs.isNull(0, 1));
        QVERIFY(!rs.isNull(1, 0));
        // Quotes and backslashes come back as the same bytes, with no escaping added.
        QCOMPARE(rs.cell(1, 1).toByteArray(), QByteArray("x'\\\""));
        // columnIndex also ignores letter case: B finds column 1.
        QCOMPARE(rs.columnIndex(u"B"), 1);
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
