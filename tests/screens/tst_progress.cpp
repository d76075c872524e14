// Progress while a call waits on the server, against the recording fake driver made slow: a login whose call
// outlasts the delay shows the modal progress window (no cancel button) until it ends; a quick one shows
// nothing; the call's outcome, a failure included, is what it is without the progress.
#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include "testkit.h"
#include "widgets/progress.h"
#include "widgets/ribbon.h"

namespace {
const QStringList kLoginColumns{"user_uuid", "user_unit", "user_nip", "user_nama", "user_role_uuid", "unit_nama",
                                "unit_jenis"};
const QString kNip = "197001012000031001";

// Every progress window shown: its text, modality, cancel button and range.
class ShownProgress : public QObject {
public:
    QStringList shown;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* p = qobject_cast<QProgressDialog*>(o))
                shown << QStringLiteral("%1|%2|cancel %3|%4-%5")
                             .arg(p->labelText())
                             .arg(p->windowModality() == Qt::ApplicationModal ? "modal" : "not modal")
                             .arg(p->findChild<QPushButton*>() ? "yes" : "no")
                             .arg(p->minimum())
                             .arg(p->maximum());
        return false;
    }
};

int progressWindows() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) n += qobject_cast<QProgressDialog*>(w) ? 1 : 0;
    return n;
}
}  // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { progress::off(); }

    void slowCallsShowProgress_data() {
        QTest::addColumn<int>("millis");  // how long the login's statement takes
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("shown");
        QTest::newRow("quick") << 0 << false << false;
        QTest::newRow("slow") << 900 << false << true;
        QTest::newRow("slow, then the server's error") << 900 << true << true;
    }
    void slowCallsShowProgress() {
        QFETCH(int, millis);
        QFETCH(bool, fails);
        QFETCH(bool, shown);
        progress::showWhenSlow(300);
        FakeEnv env;
        TfMain& m = *env.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        env.fake->statementMillis = millis;
        m.user_uuid = "earlier";
        if (fails)
            env.fake->queueError("Table 'user' doesn't exist");
        else
            env.fake->queueRows(kLoginColumns, {{"u-1", "unit-1", kNip, "Siti", "role-1", "Instalasi Farmasi", "i"}});
        ShownProgress recorder;
        qApp->installEventFilter(&recorder);

        m.edUsername->setFocus();
        QTRY_VERIFY(m.edUsername->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), kNip);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeText(QApplication::focusWidget(), "rahasia'1ö");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qApp->removeEventFilter(&recorder);

        QCOMPARE(recorder.shown, shown ? QStringList{progress::kText + "|modal|cancel no|0-0"} : QStringList{});
        QCOMPARE(progressWindows(), 0);  // gone with the call
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, QString("CALL `login_cek`(:var_user, :var_pass) "));
        QCOMPARE(env.fake->calls[0].param("var_user"), kNip);
        QCOMPARE(env.fake->calls[0].param("var_pass"), QString("rahasia'1ö"));
        QVERIFY(env.fake->ranOn != QThread::currentThread());  // the window kept its thread
        QCOMPARE(env.fake->events.last(), QString("close"));
        QCOMPARE(env.seams.messages, fails ? QList<Message>{warning("Gagal mengambil data!")} : QList<Message>{});
        QCOMPARE(m.TabLogIn->tabVisible(), !fails);
        QCOMPARE(m.user_uuid, fails ? QString("earlier") : QString("u-1"));
        QCOMPARE(m.edPassword->text(), fails ? QString("rahasia'1ö") : QString());
    }

    // Without the program's runner (tests, tools), a call runs on the calling thread as before.
    void withoutTheRunnerCallsRunHere() {
        FakeEnv env;
        env.fake->queueRows(kLoginColumns, {{"u-1", "unit-1", kNip, "Siti", "role-1", "Instalasi Farmasi", "i"}});
        env.main->edUsername->setText(kNip);
        env.main->edPassword->setText("12345678");
        env.main->btnLoginClick();
        QCOMPARE(env.fake->ranOn, QThread::currentThread());
        QVERIFY(env.main->TabLogIn->tabVisible());
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
