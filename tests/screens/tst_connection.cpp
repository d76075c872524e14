// The connection to a list of servers: the first that answers is used, the status bar names it, the next
// operation starts from it, and the parameters (account, TLS) reach the driver unchanged.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "server/errors.h"
#include "testkit.h"

static const QStringList kLoginColumns{"user_uuid", "user_unit", "user_nip",  "user_nama",
                                       "user_role_uuid", "unit_nama", "unit_jenis"};
static const QString kNip = "197001012000031001";

namespace {
ConnParams threeServers() {
    ConnParams p = Tdm::builtInParams();
    p.host = "db1";
    p.alternates = {{"db2", 3307}, {"fd00::3", 3308}};
    p.password = "Kantor'Sandi\\9";
    p.tls = true;
    p.tlsCa = "/etc/farvesta-karvelo/ca.pem";
    return p;
}
QStringList attempts(const FakeDriver& f) {
    QStringList out;
    for (const ConnParams& p : f.connectAttempts) out.append(QStringLiteral("%1:%2").arg(p.host).arg(p.port));
    return out;
}
// Logs in as a person does: types the NIP and the password and presses the button.
void logInByKeys(TfMain& m) {
    m.edUsername->setFocus();
    QTRY_VERIFY(m.edUsername->hasFocus());
    m.edUsername->clear();
    QTest::keyClicks(QApplication::focusWidget(), kNip);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(m.edPassword->hasFocus());
    m.edPassword->clear();
    QTest::keyClicks(QApplication::focusWidget(), "rahasia12");
    QTest::mouseClick(m.btnLogin, Qt::LeftButton);
}
}  // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void firstServerThatAnswersIsUsed() {
        FakeEnv env(threeServers());
        TfMain& m = *env.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.activateWindow();
        env.fake->downServers = {"db1:30306"};
        env.fake->queueRows(kLoginColumns, {{"u-1", "unit-1", kNip, "Siti", "role-1", "Instalasi Farmasi", "i"}});
        logInByKeys(m);
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(attempts(*env.fake), (QStringList{"db1:30306", "db2:3307"}));
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, QString("CALL `login_cek`(:var_user, :var_pass) "));
        QCOMPARE(env.fake->calls[0].param("var_user"), kNip);
        QCOMPARE(env.fake->calls[0].param("var_pass"), QString("rahasia12"));
        QCOMPARE(m.sb1->panelText(0), QString("Connected on server : db2:3307"));
        QCOMPARE(m.sb1->panelText(2), QString("Database : farmasi_karvelo"));
        // Every attempt carries the account, the office's password and TLS with its CA.
        for (const ConnParams& p : env.fake->connectAttempts) {
            QCOMPARE(p.user, QString("farmasi_app"));
            QCOMPARE(p.database, QString("farmasi_karvelo"));
            QCOMPARE(p.password, QString("Kantor'Sandi\\9"));
            QVERIFY(p.tls);
            QCOMPARE(p.tlsCa, QString("/etc/farvesta-karvelo/ca.pem"));
        }

        // The next operation starts from the server that answered; when it goes down, the list is walked on
        // from there, round to the first.
        m.Logout();
        env.fake->clear();
        env.fake->downServers = {"db2:3307"};
        env.fake->queueRows(kLoginColumns, {{"u-1", "unit-1", kNip, "Siti", "role-1", "Instalasi Farmasi", "i"}});
        logInByKeys(m);
        QCOMPARE(attempts(*env.fake), (QStringList{"db2:3307", "fd00::3:3308"}));
        QCOMPARE(m.sb1->panelText(0), QString("Connected on server : [fd00::3]:3308"));
        QVERIFY(env.seams.messages.isEmpty());
    }

    // None answers: the operation's connect warning, nothing sent, the status bar as it was; the error itself
    // holds every server's reason, one a line.
    void noServerAnswers() {
        FakeEnv env(threeServers());
        TfMain& m = *env.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.activateWindow();
        m.sb1->setPanelText(0, "before");
        env.fake->downServers = {"db1:30306", "db2:3307", "fd00::3:3308"};
        logInByKeys(m);
        QCOMPARE(env.seams.messages, QList<Message>{warning("Gagal terhubung ke Sistem !")});
        QVERIFY(env.fake->calls.isEmpty());
        QCOMPARE(m.sb1->panelText(0), QString("before"));
        QCOMPARE(m.edUsername->text(), kNip);
        QVERIFY(!env.connectionActive());

        env.fake->clear();
        try {
            env.data->fdx.setActive(true);
            QFAIL("connected with every server down");
        } catch (const ConnectError& e) {
            QCOMPARE(e.message(), QString("Can't connect to server on 'db1' (111)\n"
                                          "Can't connect to server on 'db2' (111)\n"
                                          "Can't connect to server on 'fd00::3' (111)"));
        }
        QCOMPARE(attempts(*env.fake), (QStringList{"db1:30306", "db2:3307", "fd00::3:3308"}));
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
