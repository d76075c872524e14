// The own-password change against the recording fake driver: the four input checks in their order, the two
// operations each with its own connect and close, and every way the change can stop half-way.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "admin/ubahpassword.h"
#include "app/commands.h"
#include "services/session.h"
#include "widgets/ribbon.h"
#include "testkit.h"

namespace {
const QString kCek = "CALL `master_user_cek_passlama`(:var_uuid, :var_pass) ";
const QString kUpdate = "CALL `master_user_update_pass`(:var_user, :var_pass) ";
const QString kWrongOld = "Pasword lama tidak sesuai!";
const QString kUpdated = "Password berhasil diupdate!";

// The check answers, then the connection to the server is lost: the next connect is refused.
class LosingDriver : public FakeDriver {
public:
    // Passes every statement through to the fake, then, after the first run of the old-password
    // check, arms one refused connect, so the update's connect fails. The `lost` flag makes this
    // happen once only: a later click in the same dialog connects normally.
    ResultSet run(const QString& text, const QList<BoundParam>& params, bool wantResult) override {
        ResultSet rs = FakeDriver::run(text, params, wantResult);
        if (!lost && procedureOf(text) == "master_user_cek_passlama") {
            lost = true;
            failConnects(1);
        }
        return rs;
    }
    bool lost = false;
};

// A shown, active dialog, so that focus can be asserted.
struct Shown {
    // The dialog is shown and waited for until active, so the focus checks see real focus. Focus
    // is then put on the button, so any focus found on an edit after a click was moved there by
    // the dialog.
    explicit Shown(const QString& lama = {}, const QString& baru1 = {}, const QString& baru2 = {}) {
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.edPassLama->setText(lama);
        d.edPassBaru1->setText(baru1);
        d.edPassBaru2->setText(baru2);
        d.bt1->setFocus();
    }
    TfUbahPassword d;
    // The object name of the focused widget, or empty when nothing has focus; refusedInput
    // compares it with the edit names.
    QString focus() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // The three edits in tab order, used to check that a refused or failed save leaves the typed
    // input untouched.
    QStringList texts() const { return {d.edPassLama->text(), d.edPassBaru1->text(), d.edPassBaru2->text()}; }
};
}  // namespace

class TestAdminPassword : public QObject {
    Q_OBJECT
private slots:
    void layout() {
        FakeEnv env;
        env.logIn();
        TfUbahPassword d;
        QCOMPARE(d.size(), QSize(314, 174));
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(d.minimumSize(), d.maximumSize());  // a fixed border
        QCOMPARE(d.bt1->text(), QString("Simpan"));
        const QList<QLineEdit*> edits{d.edPassLama, d.edPassBaru1, d.edPassBaru2};
        const QStringList names{"edPassLama", "edPassBaru1", "edPassBaru2"};
        const QStringList labels{"Password Lama", "Password Baru", "Password Baru (Konfirmasi)"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(edits[i]->objectName(), names[i]);
            QCOMPARE(edits[i]->width(), 121);
            QCOMPARE(edits[i]->text(), QString());
            QCOMPARE(edits[i]->echoMode(), QLineEdit::Password);
            // Five characters (a, b, quote, backslash, ö), so a password echo shows five
            // asterisks, one per character, whatever its byte length.
            edits[i]->setText(QString::fromUtf8("ab'\\ö"));
            QCOMPARE(edits[i]->displayText(), QString("*****"));  // one "*" for each character
            QLabel* label = nullptr;
            // The label is found through its buddy rather than by name; if several labels share
            // the buddy, the last one found is kept.
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->buddy() == edits[i]) label = l;
            QVERIFY(label);
            QCOMPARE(label->text(), labels[i]);
            // Shown whole, on two lines where one is too narrow in the desktop's font.
            QCOMPARE(cutText(label), QString());
            // The label must cover the edit from top to bottom and end left of it, so a two-line
            // label stays beside its edit.
            QVERIFY(label->geometry().top() <= edits[i]->geometry().top());
            QVERIFY(label->geometry().bottom() >= edits[i]->geometry().bottom());
            QVERIFY(label->geometry().right() < edits[i]->geometry().left());
        }
        // Tab order.
        const QList<QWidget*> order{d.edPassLama, d.edPassBaru1, d.edPassBaru2, d.bt1};
        QWidget* w = order[0];
        for (int i = 1; i < order.size(); ++i) {
            // Widgets with NoFocus, such as the labels, are skipped, so only the edits and the
            // button count in the tab order.
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
            QCOMPARE(w, order[i]);
        }
        // Building and laying out the dialog reaches no server.
        QVERIFY(env.fake->events.isEmpty());
    }

    void ribbonCommandOpensIt() {
        FakeEnv env;
        env.logIn();
        struct {
            QString cls, title, lama;
            QSize size;
            QPoint pos;
        } seen;
        // The handler stands in for the user: it records what the opened dialog looks like and
        // returns Rejected, so nothing is saved.
        env.seams.dialogs.push_back([&](QDialog* d) {
            seen.cls = QString::fromLatin1(d->metaObject()->className());
            seen.title = d->windowTitle();
            seen.size = d->size();
            seen.pos = d->pos();
            if (auto* p = qobject_cast<TfUbahPassword*>(d)) seen.lama = p->edPassLama->text();
            return int(QDialog::Rejected);
        });
        env.main->actUbahPassword->trigger();
        QCOMPARE(seen.cls, QString("TfUbahPassword"));
        QCOMPARE(seen.title, QString("Ubah Password"));
        QCOMPARE(seen.size, QSize(314, 174));
        // Centred on a 1920 by 1080 screen: ((1920 - 314) / 2, (1080 - 174) / 2) is (803, 453).
        QCOMPARE(seen.pos, QPoint((1920 - 314) / 2, (1080 - 174) / 2));
        QCOMPARE(seen.lama, QString());
        QVERIFY(env.fake->events.isEmpty());  // nothing runs before the user saves
        QVERIFY(env.seams.messages.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // Only the first failing check is reported; nothing reaches the server.
    void refusedInput_data() {
        QTest::addColumn<QString>("lama");
        QTest::addColumn<QString>("baru1");
        QTest::addColumn<QString>("baru2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The checks run in this order: old password length, new password length, confirmation
        // equal to new, and old different from new. Only the first one that fails is reported.
        const QString oldShort = "Isikan password lama yang valid (Minimal 8 character)!";
        const QString newShort = "Isikan password baru yang valid (Minimal 8 character)!";
        const QString differ = "Password tidak sesuai!";
        const QString same = "Password lama dan baru tidak boleh sama!";
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << oldShort << "edPassLama";
        QTest::newRow("old of 7, every other check failing too") << "Rahasi1"
                                                                 << "abc"
                                                                 << "xyz" << oldShort << "edPassLama";
        // Seven code points take eight UTF-16 units here, so the old password is still refused:
        // length counts characters, not code units.
        QTest::newRow("old of 7 characters, 8 code units") << QString::fromUtf8("Rahas😀1") << "Baru12345"
                                                           << "Baru12345" << oldShort << "edPassLama";
        QTest::newRow("new of 7, confirmation differs too") << "Lama1234"
                                                            << "Baru123"
                                                            << "Lain123" << newShort << "edPassBaru1";
        // Blanks are counted as characters and not trimmed; seven of them fail the length check,
        // eight pass it (see the last row).
        QTest::newRow("new of 7 blanks") << "Lama1234"
                                         << "       "
                                         << "       " << newShort << "edPassBaru1";
        // The mismatch check comes before the same-as-old check, so the mismatch is the one
        // reported.
        QTest::newRow("confirmation differs, and equals the old") << "Lama1234"
                                                                  << "Baru1234"
                                                                  << "Lama1234" << differ << "edPassBaru2";
        // Confirmation is compared case-sensitively and without trimming, as the next row also
        // shows.
        QTest::newRow("confirmation differs in case only") << "Lama1234"
                                                           << "Baru1234"
                                                           << "baru1234" << differ << "edPassBaru2";
        QTest::newRow("confirmation has a trailing blank") << "Lama1234"
                                                           << "Baru1234"
                                                           << "Baru1234 " << differ << "edPassBaru2";
        QTest::newRow("old typed again as the new") << "Lama1234"
                                                    << "Lama1234"
                                                    << "Lama1234" << same << "edPassBaru2";
        QTest::newRow("old and new of 8 blanks") << "        "
                                                 << "        "
                                                 << "        " << same << "edPassBaru2";
    }
    void refusedInput() {
        QFETCH(QString, lama);
        QFETCH(QString, baru1);
        QFETCH(QString, baru2);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeEnv env;
        env.logIn();
        Shown s(lama, baru1, baru2);
        s.d.bt1->click();
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        // Focus moves to the field whose check failed: the old, new or confirmation edit.
        QCOMPARE(s.focus(), focus);
        QVERIFY(env.fake->events.isEmpty());
        QVERIFY(s.d.isVisible());
        QCOMPARE(s.texts(), (QStringList{lama, baru1, baru2}));
    }

    // Old and new passwords of exactly 8 characters (one outside the basic plane counts once) are taken, and
    // both travel as typed.
    void changeRunsTwoOperations_data() {
        QTest::addColumn<QString>("lama");
        QTest::addColumn<QString>("baru");
        QTest::newRow("plain, 8 characters each") << "Lama1234"
                                                  << "Baru1234";
        QTest::newRow("quotes, backslashes, non-ASCII") << QString::fromUtf8("a'b\"c\\d ö😀") << "x') OR 1=1 -- \\";
        // Eight code points in nine code units pass the minimum of 8, because the count is in
        // characters.
        QTest::newRow("8 characters, 9 code units") << "Lama1234" << QString::fromUtf8("Baru123😀");
        // Old and new that differ only in case count as different passwords, so the change goes
        // through.
        QTest::newRow("new differs from old in case only") << "Rahasia#2024"
                                                           << "rahasia#2024";
        // Neither password has an upper length limit in the dialog; 300 and 5000 characters travel
        // unchanged.
        QTest::newRow("very long") << QString(300, 'a') << QString(5000, QChar(0x00e9));
    }
    void changeRunsTwoOperations() {
        QFETCH(QString, lama);
        QFETCH(QString, baru);
        FakeEnv env;
        // The logged-in user's key u-777 must reach both operations, as var_uuid in the check and
        // as var_user in the update.
        env.logIn("u-777", "unit-9", "Puskesmas Kenanga");
        // One row from the check means the old password is right, so the update runs.
        env.fake->queueRows({"user_uuid"}, {{"u-777"}});
        // The dialog lives on the heap because a successful save hides and accepts it; it is
        // deleted explicitly at the end.
        QPointer<TfUbahPassword> d = new TfUbahPassword;
        d->show();
        d->edPassLama->setText(lama);
        d->edPassBaru1->setText(baru);
        d->edPassBaru2->setText(baru);
        d->bt1->click();
        QCOMPARE(env.fake->calls.size(), 2);
        const auto& cek = env.fake->calls[0];
        QCOMPARE(cek.text, kCek);
        // The check is opened as a query that returns rows; the update below is executed without a
        // result (open is false).
        QVERIFY(cek.open);
        QCOMPARE(cek.paramNames(), (QStringList{"var_uuid", "var_pass"}));
        QCOMPARE(cek.param("var_uuid"), QString("u-777"));
        QCOMPARE(cek.param("var_pass"), lama);
        const auto& update = env.fake->calls[1];
        QCOMPARE(update.text, kUpdate);
        QVERIFY(!update.open);
        QCOMPARE(update.paramNames(), (QStringList{"var_user", "var_pass"}));
        QCOMPARE(update.param("var_user"), QString("u-777"));
        QCOMPARE(update.param("var_pass"), baru);
        // Each operation opens its own connection and closes it before the next one starts.
        QCOMPARE(env.fake->events,
                 (QStringList{"connect", "open " + kCek, "close", "connect", "exec " + kUpdate, "close"}));
        QCOMPARE(env.seams.messages, QList<Message>{information(kUpdated)});
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Nothing is left connected after the change.
        QVERIFY(!env.connectionActive());
        // Still logged in as before.
        QCOMPARE(env.main->user_uuid, QString("u-777"));
        QCOMPARE(env.main->user_unit, QString("unit-9"));
        delete d.data();
    }

    // The success message is shown while the second operation's connection is still open.
    void successMessageComesBeforeTheClose() {
        FakeEnv env;
        env.logIn();
        env.fake->queueRows({"user_uuid"}, {{"u-admin"}});
        QStringList eventsAtMessage;
        // The handler takes a snapshot of the driver events when the message appears; the expected
        // list lacks the final close, which proves the message comes first.
        msg::setHandler([&](msg::Kind, const QString&) {
            eventsAtMessage = env.fake->events;
            return true;
        });
        TfUbahPassword d;
        d.edPassLama->setText("Lama1234");
        d.edPassBaru1->setText("Baru1234");
        d.edPassBaru2->setText("Baru1234");
        // The click handler is called directly, so the dialog need not be shown.
        d.bt1Click();
        QCOMPARE(eventsAtMessage, (QStringList{"connect", "open " + kCek, "close", "connect", "exec " + kUpdate}));
    }

    void wrongOldPasswordMakesOneCall() {
        FakeEnv env;
        env.logIn();
        // An empty result set from the check means the old password was wrong; the update is never
        // run.
        env.fake->queueRows({"user_uuid"}, {});  // no row: the old password is wrong
        Shown s("Salah123", "Baru1234", "Baru1234");
        s.d.bt1->click();
        QCOMPARE(env.seams.messages, QList<Message>{errorMsg(kWrongOld)});
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->events, (QStringList{"connect", "open " + kCek, "close"}));
        QVERIFY(s.d.isVisible());
        QCOMPARE(s.texts(), (QStringList{"Salah123", "Baru1234", "Baru1234"}));
    }

    // Each failure leaves the dialog open with its input; what the server said is shown as it said it.
    void failuresKeepTheDialogOpen_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<Message>("message");
        const QString conn = "Gagal terhubung ke Sistem !";
        // Failure 0 refuses the first connect, failure 1 makes the check fail, and failure 2
        // answers the check but makes the update fail.
        QTest::newRow("no connection for the check") << 0 << QStringList{"connect failed"} << warning(conn);
        QTest::newRow("check refused by the server")
            << 1 << QStringList{"connect", "open " + kCek, "close"} << warning("Koneksi 'terputus' \\ ö");
        QTest::newRow("store refused by the server")
            << 2 << QStringList{"connect", "open " + kCek, "close", "connect", "exec " + kUpdate, "close"}
            << warning("Periksa password lama dulu sebelum mengganti password!");
    }
    void failuresKeepTheDialogOpen() {
        QFETCH(int, failure);
        QFETCH(QStringList, events);
        QFETCH(Message, message);
        FakeEnv env;
        env.logIn();
        if (failure == 0) env.fake->failConnects(1);
        if (failure == 1) env.fake->queueError(message.text);
        if (failure == 2) {
            env.fake->queueRows({"user_uuid"}, {{"u-admin"}});
            env.fake->queueError(message.text);
        }
        Shown s("Lama1234", "Baru1234", "Baru1234");
        s.d.bt1->click();
        QCOMPARE(env.seams.messages, QList<Message>{message});
        QCOMPARE(env.fake->events, events);
        QVERIFY(s.d.isVisible());
        QCOMPARE(s.texts(), (QStringList{"Lama1234", "Baru1234", "Baru1234"}));
        // Even after a failure, no connection is left active.
        QVERIFY(!env.connectionActive());
    }

    // The check succeeded, then the server is gone: the second connect fails and nothing is stored.
    void serverLostBetweenTheTwoOperations() {
        // The environment is built by hand so that a LosingDriver, rather than the usual fake,
        // serves the data module.
        Seams seams;
        auto driver = std::make_unique<LosingDriver>();
        LosingDriver* fake = driver.get();
        Tdm data(std::move(driver), Tdm::builtInParams());
        TfMain main;
        // The user key is set directly instead of through a login, so the first recorded call is
        // the check.
        main.user_uuid = "u-admin";
        fake->queueRows({"user_uuid"}, {{"u-admin"}});
        TfUbahPassword d;
        d.show();
        d.edPassLama->setText("Lama1234");
        d.edPassBaru1->setText("Baru1234");
        d.edPassBaru2->setText("Baru1234");
        d.bt1->click();
        QCOMPARE(seams.messages, QList<Message>{warning("Gagal terhubung ke Sistem !")});
        // The check's close is followed by the refused second connect, so the update never reaches
        // the driver.
        QCOMPARE(fake->events, (QStringList{"connect", "open " + kCek, "close", "connect failed"}));
        QCOMPARE(fake->calls.size(), 1);  // nothing stored
        QVERIFY(d.isVisible());
        QCOMPARE(d.edPassBaru1->text(), QString("Baru1234"));
        QVERIFY(!data.fdx.active());
        // Once the server is back, the same dialog finishes the change.
        fake->queueRows({"user_uuid"}, {{"u-admin"}});
        d.bt1->click();
        QCOMPARE(fake->calls.size(), 3);
        QCOMPARE(fake->calls[2].text, kUpdate);
        QCOMPARE(seams.messages.last(), information(kUpdated));
        QVERIFY(!d.isVisible());
    }

    // A user whose password someone else chose (the installer's): after the login "Ubah Password" opens by
    // itself over the main window. Saving a new password keeps the user logged in; closing the dialog with Esc
    // logs out. A login that need not change opens nothing.
    void loginThatMustChangeOpensTheDialog_data() {
        // "1" asks the user to choose a new password after logging in; "0" asks nothing.
        QTest::addColumn<QString>("flag");  // user_ganti_sandi of the login's row
        QTest::addColumn<bool>("save");
        QTest::newRow("changed") << "1" << true;
        QTest::newRow("closed without a change") << "1" << false;
        QTest::newRow("no change asked for") << "0" << false;
    }
    void loginThatMustChangeOpensTheDialog() {
        QFETCH(QString, flag);
        QFETCH(bool, save);
        // The new password has a quote, a backslash and ö, to show that typed text reaches the
        // update unchanged.
        const QString nip = "198001012005011001", oldPass = "Pertama#2025", newPass = "Baru'Ku\\9ö";
        FakeEnv env;
        TfMain& m = *env.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // The login's answer; its first column, sesi-1, becomes the user key that the dialog's two
        // operations send.
        env.fake->queueRows({"user_uuid", "user_unit", "user_nip", "user_nama", "user_role_uuid", "unit_nama",
                             "unit_jenis", "role_nama", "user_ganti_sandi"},
                            {{"sesi-1", "unit-1", nip, "Administrator", "role-1", "Instalasi Farmasi", "i", "Admin",
                              flag}});
        // Queued for the dialog's check, which comes after login_cek and consumes this answer.
        env.fake->queueRows({"user_uuid"}, {{"u-1"}});  // the old password is right
        QString openFocus, title;
        bool active = false;
        if (flag == "1") {
            // Shows the dialog and waits until it is exposed and active, then records where focus
            // starts. It then either presses Esc or types the three fields in tab order and clicks
            // Simpan.
            env.seams.dialogs.push_back([&](QDialog* d) {
                title = d->windowTitle();
                d->show();
                active = QTest::qWaitForWindowExposed(d);
                d->activateWindow();
                active = active && QTest::qWaitForWindowActive(d);
                openFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                if (!save) {
                    // Esc rejects the dialog, so its result tells the main window that no change
                    // was made.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    return d->result();
                }
                typeText(QApplication::focusWidget(), oldPass);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                typeText(QApplication::focusWidget(), newPass);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                typeText(QApplication::focusWidget(), newPass);
                QTest::mouseClick(static_cast<TfUbahPassword*>(d)->bt1, Qt::LeftButton);
                return d->result();
            });
        }
        m.activateWindow();
        m.edUsername->setFocus();
        QTRY_VERIFY(m.edUsername->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), nip);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeText(QApplication::focusWidget(), oldPass);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        CHECK_NO_PROBLEMS(env.seams);
        // The dialog opens only when the login's row asks for a change.
        QCOMPARE(env.seams.shown, flag == "1" ? QStringList{"TfUbahPassword"} : QStringList{});

        QStringList texts;
        for (const auto& c : env.fake->calls) texts << c.text;
        QList<Message> messages;
        if (flag == "1") {
            QCOMPARE(title, QString("Ubah Password"));
            QVERIFY(active);
            QCOMPARE(openFocus, QString("edPassLama"));
            // The must-change notice is shown before the dialog's own success or not-changed
            // message.
            messages << information(TfMain::kMustChange);
        }
        if (save) {
            QCOMPARE(texts, (QStringList{"CALL `login_cek`(:var_user, :var_pass) ", kCek, kUpdate}));
            QCOMPARE(env.fake->calls[1].paramNames(), (QStringList{"var_uuid", "var_pass"}));
            QCOMPARE(env.fake->calls[1].param("var_uuid"), QString("sesi-1"));
            QCOMPARE(env.fake->calls[1].param("var_pass"), oldPass);
            QCOMPARE(env.fake->calls[2].paramNames(), (QStringList{"var_user", "var_pass"}));
            QCOMPARE(env.fake->calls[2].param("var_user"), QString("sesi-1"));
            QCOMPARE(env.fake->calls[2].param("var_pass"), newPass);
            messages << information(kUpdated);
        } else {
            QCOMPARE(texts, QStringList{"CALL `login_cek`(:var_user, :var_pass) "});
            // Closing without a change shows the not-changed notice and leaves the user logged
            // out.
            if (flag == "1") messages << information(TfMain::kNotChanged);
        }
        QCOMPARE(env.seams.messages, messages);
        // The user stays logged in exactly when no change was asked for or the new password was
        // saved.
        const bool loggedIn = flag == "0" || save;
        QCOMPARE(m.TabLogIn->tabVisible(), loggedIn);
        QCOMPARE(m.tabLogOut->tabVisible(), !loggedIn);
        QCOMPARE(m.pnlLogin->isHidden(), loggedIn);
        QCOMPARE(m.sb1->panelText(4), loggedIn ? QString("User : Administrator") : QString());
        // A saved change clears the session's flag to "0"; a login refused for want of a change
        // keeps "1".
        QCOMPARE(session().user_ganti_sandi, QString(loggedIn ? "0" : "1"));
        QVERIFY(!env.connectionActive());
    }
};

QTEST_MAIN(TestAdminPassword)
#include "tst_admin_password.moc"
