// The login panel of the main window against the recording fake driver.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "testkit.h"
#include "widgets/ribbon.h"

// The seven columns of a login_cek result row, in the order the fake driver returns them; failure
// case 4 below drops the last one, unit_jenis, so that the read of that column fails.
static const QStringList kLoginColumns{"user_uuid", "user_unit", "user_nip",  "user_nama",
                                       "user_role_uuid", "unit_nama", "unit_jenis"};
// An 18-digit username, the length the login asks for; the "17 digits" row below is this value
// without its final digit.
static const QString kNip18 = "197001012000031001";

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // A fresh FakeEnv shows the logged-out state: only the log-out tab is visible, the login panel
    // is shown, status panels 3 and 5 are empty and the password is masked. No driver events are
    // recorded, so building the main window opens no connection.
    void startsLoggedOut() {
        FakeEnv env;
        TfMain& m = *env.main;
        QCOMPARE(m.windowTitle(), QString("Sistem Informasi Farvesta"));
        QCOMPARE(m.tabLogOut->caption(), QString("Farvesta Karvelo"));
        QCOMPARE(m.TabLogIn->caption(), QString("Farvesta Karvelo"));
        QVERIFY(m.tabLogOut->tabVisible());
        QVERIFY(!m.TabLogIn->tabVisible());
        QVERIFY(!m.pnlLogin->isHidden());
        QCOMPARE(m.app_version, QString("2.1"));
        QCOMPARE(m.sb1->panelText(1), QString("App version : 2.1"));
        QCOMPARE(m.sb1->panelText(3), QString());
        QCOMPARE(m.sb1->panelText(5), QString());
        // The panel's fixed 257 x 274 size is the number that both centring checks below subtract
        // from the outer size.
        QCOMPARE(m.pnlLogin->size(), QSize(257, 274));
        QCOMPARE(m.edPassword->echoMode(), QLineEdit::Password);
        // Checks a locale with "." as decimal point, so "12.5" reads as 12.5 and prints back
        // unchanged.
        QCOMPARE(QLocale().decimalPoint(), QString("."));
        QCOMPARE(QString::number(QLocale().toDouble("12.5")), QString("12.5"));
        QVERIFY(m.windowState() & Qt::WindowMaximized);
        QVERIFY(env.fake->events.isEmpty());
    }

    // Every row is refused before any call is made. The focus column names the edit that should
    // hold the focus after the message. The username needs 18 digits, so 17 digits and empty are
    // refused. A 7-character password is refused, while the 8-character passwords in
    // goodLoginFillsTheRecord pass.
    void refusedInputMakesNoCall_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("17 digits") << "19700101200003100" << "rahasia123" << "Isikan username 18 digit!" << "edUsername";
        QTest::newRow("empty") << "" << "" << "Isikan username 18 digit!" << "edUsername";
        QTest::newRow("7-character password") << kNip18 << "1234567" << "Isikan password!" << "edPassword";
    }
    // The window is shown and activated so that focus can move. Focus is put on btnLogin first, so
    // the final check proves the handler moved it to the offending edit. A missing focus widget
    // compares as an empty name.
    void refusedInputMakesNoCall() {
        QFETCH(QString, user);
        QFETCH(QString, pass);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeEnv env;
        TfMain& m = *env.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.activateWindow();
        m.edUsername->setText(user);
        m.edPassword->setText(pass);
        m.btnLogin->setFocus();
        // The handler is called directly, so no event loop or mouse click is involved.
        m.btnLoginClick();
        QCOMPARE(env.seams.messages, QList<Message>{information(message)});
        QVERIFY(env.fake->events.isEmpty());
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    // The password shows one "*" for each typed character, also after "Tampilkan Password" was ticked and
    // unticked; Enter on the focused "Login" button logs in like a click.
    void passwordMaskAndEnterOnLogin() {
        FakeEnv env;
        TfMain& m = *env.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.activateWindow();
        m.edUsername->setFocus();
        QTRY_VERIFY(m.edUsername->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), kNip18);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // "rahasia'1ö" has 10 characters, so the masked display is 10 asterisks, the ö counting as
        // one.
        typeText(QApplication::focusWidget(), "rahasia'1ö");
        QCOMPARE(m.edPassword->displayText(), QString("**********"));
        QTest::mouseClick(m.chk1, Qt::LeftButton);
        QCOMPARE(m.edPassword->displayText(), QString("rahasia'1ö"));
        QTest::mouseClick(m.chk1, Qt::LeftButton);
        QCOMPARE(m.edPassword->displayText(), QString("**********"));
        m.btnLogin->setFocus();
        QTRY_VERIFY(m.btnLogin->hasFocus());
        // The row is queued just before Enter, so the single call the login makes receives it. The
        // visible TabLogIn afterwards shows it was taken as a success.
        env.fake->queueRows(kLoginColumns, {{"u-1", "unit-1", kNip18, "Siti", "role-1", "Instalasi Farmasi", "i"}});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].param("var_user"), kNip18);
        QCOMPARE(env.fake->calls[0].param("var_pass"), QString("rahasia'1ö"));
        QVERIFY(m.TabLogIn->tabVisible());
        QVERIFY(env.seams.messages.isEmpty());
    }

    // The common office screen, 1366 x 768, and a large one: the window is no wider than the screen, every
    // ribbon button lies inside it, the status panels share the width (230 each where there is room) and wrap
    // a long text instead of cutting it, and the login panel is centred.
    void fitsTheScreen_data() {
        // Each row is a window size set on the main window, standing for the screen it must fit.
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    // The window starts maximized (startsLoggedOut checks this), so its state is reset to normal
    // first; otherwise resize would not give the requested size.
    void fitsTheScreen() {
        QFETCH(QSize, screen);
        FakeEnv env;
        TfMain& m = *env.main;
        m.setWindowState(Qt::WindowNoState);
        m.resize(screen);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QCoreApplication::processEvents();
        QCOMPARE(m.size(), screen);
        QCOMPARE(QCoreApplication::applicationName(), QString("Sistem Informasi Farvesta"));
        const QPoint login = m.pnlLogin->mapTo(&m, QPoint(0, 0));
        // The panel is centred on the outer frame width. For example, an outer width of 1366 gives
        // lround((1366 - 257) / 2.0) = lround(554.5) = 555.
        QCOMPARE(login.x(), int(std::lround((m.frameGeometry().width() - 257) / 2.0)));  // on the outer size

        // Switches to the logged-in look by hand, without a login call. Long texts go into panels
        // 3 and 4 to force wrapping.
        m.ribbon->setTabVisible(m.TabLogIn, true);
        m.ribbon->setTabVisible(m.tabLogOut, false);
        m.pnlLogin->hide();
        m.sb1->setPanelText(3, "Unit : Instalasi Farmasi Dinas Kesehatan Kota");
        m.sb1->setPanelText(4, "User : apt. Siti Rahmawati, S.Farm., M.Kes.");
        // The bar grows to the wrapped text once its layout has run.
        QTRY_VERIFY(m.sb1->height() > m.sb1->panel(3)->height());
        // The window keeps its size even after the status bar has grown to the wrapped text.
        QCOMPARE(m.size(), screen);
        // The smallest width the layout asks for fits the 1366 screen, so the smaller row can be
        // met at all.
        QVERIFY(m.minimumSizeHint().width() <= 1366);
        // Collects the text of each ribbon button on the logged-in tab whose rectangle, in window
        // coordinates, is not wholly inside the window. A failure then names the buttons.
        QStringList outside;
        for (RibbonPane* pane : m.TabLogIn->panes())
            for (RibbonButton* b : pane->buttons())
                if (!m.rect().contains(QRect(b->mapTo(&m, QPoint(0, 0)), b->size()))) outside << b->text();
        QCOMPARE(outside, QStringList{});
        QStringList cut;
        // Six status panels, 0 to 5. Six at 230 would need 1380 pixels, more than 1366, so on the
        // small screen only the upper bound is checked; on 1920 each must be exactly 230.
        for (int i = 0; i < 6; ++i) {
            QLabel* p = m.sb1->panel(i);
            QVERIFY(p->width() <= 230);
            if (screen.width() >= 1920) QCOMPARE(p->width(), 230);
            if (!m.rect().contains(QRect(p->mapTo(&m, QPoint(0, 0)), p->size()))) cut << "outside " + p->text();
            // A non-empty text from cutText is recorded as a cut panel, next to any panel lying
            // outside the window.
            if (const QString c = cutText(p); !c.isEmpty()) cut << c;
        }
        QCOMPARE(cut, QStringList{});
    }

    // "12a3'4 5" leaves "12345": the letter, the quote and the space are dropped and the digits
    // keep their order. The window need not be shown for this.
    void usernameTakesDigitsOnly() {
        FakeEnv env;
        QTest::keyClicks(env.main->edUsername, "12a3'4 5");
        QCOMPARE(env.main->edUsername->text(), QString("12345"));
    }

    // The 19-digit row shows that only the lower bound of 18 is enforced and the value is sent
    // unchanged. The password with a quote, backslash, umlaut and double quote must also arrive
    // unchanged.
    void goodLoginFillsTheRecord_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pass");
        QTest::newRow("18 digits, 8 characters") << kNip18 << "12345678";
        QTest::newRow("19 digits are sent too") << "1970010120000310019" << "pa'ss\\wörd\"";
    }
    void goodLoginFillsTheRecord() {
        QFETCH(QString, user);
        QFETCH(QString, pass);
        FakeEnv env;
        TfMain& m = *env.main;
        env.fake->queueRows(kLoginColumns,
                            {{"u-1", "unit-1", kNip18, "Siti Aminah", "role-1", "Instalasi Farmasi", "i"}});
        m.edUsername->setText(user);
        m.edPassword->setText(pass);
        // Return in the password edit starts the login with no button involved.
        QTest::keyClick(m.edPassword, Qt::Key_Return);  // Enter logs in like the button
        QCOMPARE(env.fake->calls.size(), 1);
        const auto& call = env.fake->calls[0];
        // The exact statement text, trailing space included. The user and password go in as named
        // parameters, never into the text itself.
        QCOMPARE(call.text, QString("CALL `login_cek`(:var_user, :var_pass) "));
        QVERIFY(call.open);
        QCOMPARE(call.paramNames(), (QStringList{"var_user", "var_pass"}));
        QCOMPARE(call.param("var_user"), user);
        QCOMPARE(call.param("var_pass"), pass);
        // The connection is opened for the call and closed afterwards, leaving none active.
        QCOMPARE(env.fake->events.first(), QString("connect"));
        QCOMPARE(env.fake->events.last(), QString("close"));
        QVERIFY(!env.connectionActive());
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(m.user_uuid, QString("u-1"));
        QCOMPARE(m.user_unit, QString("unit-1"));
        QCOMPARE(m.user_username, kNip18);
        QCOMPARE(m.user_namalengkap, QString("Siti Aminah"));
        QCOMPARE(m.user_level, QString("role-1"));
        QCOMPARE(m.user_unit_nama, QString("Instalasi Farmasi"));
        QCOMPARE(m.user_unit_jenis, QString("i"));
        QVERIFY(m.TabLogIn->tabVisible());
        QVERIFY(!m.tabLogOut->tabVisible());
        QVERIFY(m.pnlLogin->isHidden());
        // Both edits are cleared after a successful login.
        QCOMPARE(m.edUsername->text(), QString());
        QCOMPARE(m.edPassword->text(), QString());
        QCOMPARE(m.sb1->panelText(0), QString("Connected on server : 127.0.0.1"));
        // After login, panel 1 reads "App Version" with a capital V; before login, startsLoggedOut
        // expects "App version".
        QCOMPARE(m.sb1->panelText(1), QString("App Version : 2.1"));
        QCOMPARE(m.sb1->panelText(2), QString("Database : farmasi_karvelo"));
        QCOMPARE(m.sb1->panelText(3), QString("Unit : Instalasi Farmasi"));
        QCOMPARE(m.sb1->panelText(4), QString("User : Siti Aminah"));
    }

    void logoutAndLoginAsAnotherReplacesEverything() {
        FakeEnv env;
        TfMain& m = *env.main;
        // Two result rows are queued in order: the first login takes the first one, the relogin
        // takes the second.
        env.fake->queueRows(kLoginColumns, {{"u-1", "unit-1", kNip18, "Siti", "role-1", "Instalasi Farmasi", "i"}});
        env.fake->queueRows(kLoginColumns,
                            {{"u-2", "unit-2", "198002022005012002", "Budi", "role-2", "Puskesmas Kenanga", "e"}});
        m.edUsername->setText(kNip18);
        m.edPassword->setText("12345678");
        m.btnLoginClick();
        // Logout restores the logged-out tabs and clears panels 3 and 4 before the second user
        // logs in.
        m.Logout();
        QVERIFY(m.tabLogOut->tabVisible());
        QVERIFY(!m.TabLogIn->tabVisible());
        QVERIFY(!m.pnlLogin->isHidden());
        QCOMPARE(m.sb1->panelText(3), QString());
        QCOMPARE(m.sb1->panelText(4), QString());
        m.edUsername->setText("198002022005012002");
        m.edPassword->setText("abcdefgh");
        m.btnLoginClick();
        QCOMPARE(m.user_uuid, QString("u-2"));
        QCOMPARE(m.user_unit, QString("unit-2"));
        QCOMPARE(m.user_username, QString("198002022005012002"));
        QCOMPARE(m.user_namalengkap, QString("Budi"));
        QCOMPARE(m.user_level, QString("role-2"));
        QCOMPARE(m.user_unit_nama, QString("Puskesmas Kenanga"));
        QCOMPARE(m.user_unit_jenis, QString("e"));
        QCOMPARE(m.sb1->panelText(3), QString("Unit : Puskesmas Kenanga"));
        QCOMPARE(m.sb1->panelText(4), QString("User : Budi"));
    }

    void failedLoginKeepsInput_data() {
        // 0 no row, 1 connect refused, 2 server error, 3 the server's refusal, 4 a row without its last column
        QTest::addColumn<int>("failure");
        // Each row expects exactly one message, compared by kind and text.
        QTest::addColumn<Message>("message");
        QTest::newRow("no matching user")
            << 0 << errorMsg("Login gagal!\r\rperiksa apakah user dan password sudah sesuai");
        QTest::newRow("server unreachable") << 1 << warning("Gagal terhubung ke Sistem !");
        QTest::newRow("server error") << 2 << warning("Gagal mengambil data!");
        // The server's refusal text is shown after "Login gagal!" and two carriage returns, in
        // place of the no-row explanation.
        QTest::newRow("NIP locked after failed logins")
            << 3
            << errorMsg(
                   "Login gagal!\r\rNIP ini dikunci sementara karena 5 kali salah password dalam 15 menit; "
                   "coba lagi dalam 14 menit.");
        // the columns are read before any field is written, so a read that fails at the last leaves them all
        QTest::newRow("result without the unit's kind") << 4 << warning("Gagal mengambil data!");
    }
    // Every user field and panels 0 and 3 are pre-filled with "earlier" or "before" values, so the
    // test can see that no failure overwrites any of them.
    void failedLoginKeepsInput() {
        QFETCH(int, failure);
        QFETCH(Message, message);
        FakeEnv env;
        TfMain& m = *env.main;
        m.user_uuid = "earlier";
        m.user_unit = "earlier unit";
        m.user_username = "earlier NIP";
        m.user_namalengkap = "earlier name";
        m.user_level = "earlier role";
        m.user_unit_nama = "earlier unit name";
        m.user_unit_jenis = "x";
        m.sb1->setPanelText(0, "before");
        m.sb1->setPanelText(3, "Unit : before");
        // Case 0 queues the columns with no row at all.
        if (failure == 0) env.fake->queueRows(kLoginColumns, {});
        // Case 1 makes one connect attempt fail with a server-style text. That text is not shown;
        // the warning in the data row is.
        if (failure == 1) env.fake->failConnects(1, "Can't connect to server on '127.0.0.1' (111)");
        if (failure == 2) env.fake->queueError("Table 'user' doesn't exist");
        if (failure == 3)
            env.fake->queueRefusal(
                "NIP ini dikunci sementara karena 5 kali salah password dalam 15 menit; coba lagi dalam 14 menit.");
        // Case 4 returns 6 of the 7 columns via mid(0, 7 - 1), so the first six could be read but
        // unit_jenis cannot.
        if (failure == 4)
            env.fake->queueRows(kLoginColumns.mid(0, kLoginColumns.size() - 1),
                                {{"u-1", "unit-1", kNip18, "Siti", "role-1", "Instalasi Farmasi"}});
        m.edUsername->setText(kNip18);
        m.edPassword->setText("12345678");
        m.btnLoginClick();
        QCOMPARE(env.seams.messages, QList<Message>{message});
        QCOMPARE(m.edUsername->text(), kNip18);
        QCOMPARE(m.edPassword->text(), QString("12345678"));
        QVERIFY(!m.TabLogIn->tabVisible());
        QVERIFY(!m.pnlLogin->isHidden());
        // All seven fields stay as they were, including in case 4, where six columns had arrived.
        QCOMPARE((QStringList{m.user_uuid, m.user_unit, m.user_username, m.user_namalengkap, m.user_level,
                              m.user_unit_nama, m.user_unit_jenis}),
                 (QStringList{"earlier", "earlier unit", "earlier NIP", "earlier name", "earlier role",
                              "earlier unit name", "x"}));
        QCOMPARE(m.sb1->panelText(3), QString("Unit : before"));
        QVERIFY(!env.connectionActive());
        // Panel 0 is checked only when the connect failed, and then keeps its earlier text.
        if (failure == 1) QCOMPARE(m.sb1->panelText(0), QString("before"));
        // A connection that did open is closed even after an error; a failed connect leaves
        // "connect failed" as the last event.
        QCOMPARE(env.fake->events.last(), failure == 1 ? QString("connect failed") : QString("close"));
    }

    void showPasswordToggles() {
        FakeEnv env;
        // Each click flips the echo mode: Normal after the first click, Password again after the
        // second.
        env.main->chk1->click();
        QCOMPARE(env.main->edPassword->echoMode(), QLineEdit::Normal);
        env.main->chk1->click();
        QCOMPARE(env.main->edPassword->echoMode(), QLineEdit::Password);
    }

    void closeAsksFirst() {
        FakeEnv env;
        TfMain& m = *env.main;
        m.show();
        // The queued answer false makes close() return false with the window still visible. The
        // answer true then lets it close. Each attempt asks once, giving two confirmations.
        env.seams.answers = {false};
        QVERIFY(!m.close());
        QVERIFY(m.isVisible());
        env.seams.answers = {true};
        QVERIFY(m.close());
        QCOMPARE(env.seams.messages, (QList<Message>{confirmation("Tutup Aplikasi?"), confirmation("Tutup Aplikasi?")}));
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The login panel must stay centred after the window is resized while shown.
    void loginPanelStaysCentred() {
        FakeEnv env;
        TfMain& m = *env.main;
        m.setWindowState(Qt::WindowNoState);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // The odd 1201 x 801 size checks the rounding. If the outer size equals it, x = (1201 -
        // 257) / 2 = 472 and y = lround(527 / 2.0) = lround(263.5) = 264.
        for (QSize s : {QSize(1366, 768), QSize(1201, 801)}) {
            m.resize(s);
            QCoreApplication::processEvents();
            const QRect outer = m.frameGeometry();
            // In the window's client coordinates, from the window's outer size.
            const QPoint inWindow = m.pnlLogin->mapTo(&m, QPoint(0, 0));
            QCOMPARE(inWindow.y(), int(std::lround((outer.height() - 274) / 2.0)));
            QCOMPARE(inWindow.x(), int(std::lround((outer.width() - 257) / 2.0)));
        }
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
