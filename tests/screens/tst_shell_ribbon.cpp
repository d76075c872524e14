// The ribbon of the main window, its action list and images, and the About box.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/aboutbox.h"
#include "app/commands.h"
#include "testkit.h"
#include "widgets/ribbon.h"

namespace {

// The buttons and group separators ("|") of a pane, left to right, with their image numbers.
QStringList layoutOf(RibbonPane* pane) {
    // Reads the pane's children in their creation order, so the list follows the order in which
    // the ribbon added buttons and separators. Any other child is skipped. Each button becomes
    // "caption (image)", with " disabled" appended when it cannot be clicked.
    QStringList out;
    for (QObject* o : pane->children()) {
        if (auto* b = qobject_cast<RibbonButton*>(o)) {
            int image = -1;
            // The loop matches on QIcon::cacheKey and never breaks, so the last matching index
            // wins. An icon that is not a copy of a list entry stays at -1, even if its pixels
            // look identical.
            for (int i = 0; i < TfMain::instance()->il_menu32.size(); ++i)
                if (TfMain::instance()->il_menu32[i].cacheKey() == b->icon().cacheKey()) image = i;
            // For example, the enabled first button of Transaksi yields "Stok Awal (7)".
            out << QString("%1 (%2)%3").arg(b->text()).arg(image).arg(b->isEnabled() ? "" : " disabled");
        } else if (o->objectName() == "separator") {
            out << "|";
        }
    }
    return out;
}

// Pane captions in the tab's own order. A pane with no caption contributes an empty string.
QStringList captionsOf(RibbonTab* tab) {
    QStringList out;
    for (RibbonPane* p : tab->panes()) out << p->caption();
    return out;
}

// The match is exact and case-sensitive; nullptr comes back when no button carries that caption.
RibbonButton* buttonOf(RibbonPane* pane, const QString& caption) {
    for (RibbonButton* b : pane->buttons())
        if (b->text() == caption) return b;
    return nullptr;
}

// Every command does nothing visible while the test runs: the rows get a factory that makes no screen.
class NoScreens {
public:
    // For every command row, swaps in a factory that builds nothing for any parent widget.
    // setFactory's return value is kept so the row can get its previous factory back later.
    NoScreens() {
        for (const auto& c : commands::table())
            saved_.append({c.action, commands::setFactory(c.action, [](QWidget*) { return nullptr; })});
    }
    // Restores each saved factory, so later tests see real screens again. The object must be
    // destroyed before the FakeEnv it was declared after, which C++ reverse destruction order
    // ensures.
    ~NoScreens() {
        for (auto& [action, f] : saved_) commands::setFactory(action, std::move(f));
    }

private:
    // Pairs each action key with the factory that was in place before the swap.
    QList<std::pair<QString, commands::Factory>> saved_;
};

// A snapshot of the About box, filled inside the dialog seam while the box still exists. The box
// is deleted once it closes, so nothing can be read from it afterwards.
struct AboutSeen {
    QString title, product, version, organisation, comments, ok;
    bool wraps = false, isDefault = false, fixed = false, raised = false, stretched = false, picture = false;
    QSize client, panel, icon;
    int organisationWidth = 0, commentsWidth = 0;
    QPoint pos;
    QRect iconAt, productAt, versionAt, organisationAt, commentsAt;
};

}  // namespace

class TestShellRibbon : public QObject {
    Q_OBJECT
private slots:
    // FakeEnv builds the main window for the test; the expected lists below read each pane left to
    // right, and the number in brackets is the button's index in il_menu32.
    void logInTabHasItsFivePanes() {
        FakeEnv env;
        TfMain& m = *env.main;
        QCOMPARE(captionsOf(m.TabLogIn), (QStringList{"Transaksi", "Master", "Setting", "Laporan", "Action"}));
        QList<RibbonPane*> panes = m.TabLogIn->panes();
        // The "|" splits the Transaksi pane into two groups: four incoming documents on image 7,
        // then two outgoing ones on image 8.
        QCOMPARE(layoutOf(panes[0]), (QStringList{"Stok Awal (7)", "Pengadaan (7)", "Alokasi Masuk (7)",
                                                  "Retur Masuk (7)", "|", "Alokasi Keluar (8)", "Retur Keluar (8)"}));
        QCOMPARE(layoutOf(panes[1]), (QStringList{"Unit (9)", "Sediaan (9)", "Bahan (9)", "Jenis (9)", "Satuan (9)",
                                                  "Program (9)", "Sumber Dana (9)", "PBF (9)", "Principal (9)"}));
        QCOMPARE(layoutOf(panes[2]), (QStringList{"Specimen (5)", "User (4)", "Ubah Password (4)"}));
        QCOMPARE(layoutOf(panes[3]), (QStringList{"Laporan (11)", "Monitoring (6)"}));
        QCOMPARE(layoutOf(panes[4]), (QStringList{"Logout (1)", "Close (0)", "About (16)"}));
        // The named pane members must be the same objects that panes() returns, not copies built
        // separately.
        QCOMPARE(m.paneTransaksi, panes[0]);
        QCOMPARE(m.paneAction, panes[4]);
    }

    // Long captions take two lines, broken where the wider line is narrowest; no caption is ever cut short, even
    // on a desktop narrower than the ribbon would like.
    void captionsAreNeverCut() {
        // Shows the real window at a fixed 1366x768 size, so the layout is measured at a known,
        // modest width rather than at whatever size a maximised window would take.
        FakeEnv env;
        TfMain& m = *env.main;
        // Only the login tab is made visible, so its panes are the ones laid out and measured.
        m.ribbon->setTabVisible(m.TabLogIn, true);
        m.ribbon->setTabVisible(m.tabLogOut, false);
        m.setWindowState(Qt::WindowNoState);
        m.resize(1366, 768);
        m.show();
        // Geometries are only final once the window is exposed; measuring earlier could read
        // default sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QStringList drawn;
        QStringList cut;
        for (RibbonPane* pane : m.TabLogIn->panes()) {
            for (RibbonButton* b : pane->buttons()) {
                // Lines are joined with "/", so "Stok Awal" broken over two lines reads
                // "Stok/Awal".
                drawn << b->captionLines().join("/");
                const QFontMetrics fm(b->font());
                for (const QString& line : b->captionLines())
                    if (fm.horizontalAdvance(line) > b->width()) cut << line;
                // The button must fit a 32-pixel image plus two text lines. With a font height of
                // 15 that means at least 32 + 30 = 62 pixels.
                if (b->height() < 32 + 2 * fm.height()) cut << b->text() + " (height)";
            }
        }
        QCOMPARE(drawn, (QStringList{"Stok/Awal",    "Pengadaan", "Alokasi/Masuk", "Retur/Masuk", "Alokasi/Keluar",
                                     "Retur/Keluar", "Unit",      "Sediaan",       "Bahan",       "Jenis",
                                     "Satuan",       "Program",   "Sumber/Dana",   "PBF",         "Principal",
                                     "Specimen",     "User",      "Ubah/Password", "Laporan",     "Monitoring",
                                     "Logout",       "Close",     "About"}));
        // Compared against an empty list, so a failure prints exactly which captions were cut.
        QCOMPARE(cut, QStringList{});
        // The ribbon may not be squeezed below the width the tab asks for.
        QVERIFY(m.ribbon->width() >= m.TabLogIn->sizeHint().width());
    }

    void logOutTabHasCloseAndAbout() {
        FakeEnv env;
        TfMain& m = *env.main;
        // The logged-out tab has a single pane, and that pane has no caption.
        QCOMPARE(captionsOf(m.tabLogOut), QStringList{""});
        QCOMPARE(layoutOf(m.tabLogOut->panes()[0]), (QStringList{"Close (0)", "About (16)"}));
    }

    void actionListHoldsEveryNamedAction() {
        FakeEnv env;
        TfMain& m = *env.main;
        // The order here must match the object names listed below. Logout and Close have no entry,
        // so they are not actions in this list.
        const QList<std::pair<QAction*, QString>> expected{
            {m.actStokAwal, "Stok Awal"},
            {m.actPengadaan, "Pengadaan"},
            {m.actAlokasiMasuk, "Alokasi Masuk"},
            {m.actReturMasuk, "Retur Masuk"},
            {m.actAlokasiKeluar, "Alokasi Keluar"},
            {m.actReturKeluar, "Retur Keluar"},
            {m.actMasterUnit, "Unit"},
            {m.actMasterSediaan, "Sediaan"},
            {m.actMasterBahan, "Bahan"},
            {m.actMasterJenis, "Jenis"},
            {m.actMasterSatuan, "Satuan"},
            {m.actMasterProgram, "Program"},
            {m.actMasterSumberDana, "Sumber Dana"},
            {m.actMasterPBF, "PBF"},
            {m.actMasterPrincipal, "Principal"},
            {m.actSpecimen, "Specimen"},
            {m.actUser, "User"},
            {m.actUbahPassword, "Ubah Password"},
            {m.actLaporan, "Laporan"},
            {m.actMonitoring, "Monitoring"},
            {m.actAbout, "About"},
        };
        QStringList names;
        for (const auto& [a, caption] : expected) {
            // A member left null fails here, before it is dereferenced.
            QVERIFY(a);
            QCOMPARE(a->text(), caption);
            QCOMPARE(a->parent(), m.ActionList);
            names << a->objectName();
            // Its image comes from the 16-pixel list.
            bool fromList = false;
            // Any icon in il_action counts. Matching uses cacheKey, so the action's icon must be a
            // copy of a list entry.
            for (const QIcon& i : TfMain::instance()->il_action) fromList = fromList || i.cacheKey() == a->icon().cacheKey();
            QVERIFY2(fromList, qPrintable(a->objectName()));
        }
        QCOMPARE(names,
                 (QStringList{"actStokAwal", "actPengadaan", "actAlokasiMasuk", "actReturMasuk", "actAlokasiKeluar",
                              "actReturKeluar", "actMasterUnit", "actMasterSediaan", "actMasterBahan", "actMasterJenis",
                              "actMasterSatuan", "actMasterProgram", "actMasterSumberDana", "actMasterPBF",
                              "actMasterPrincipal", "actSpecimen", "actUser", "actUbahPassword", "actLaporan", "actMonitoring",
                              "actAbout"}));
        // findChildren searches recursively, so this count of 21 also rules out unnamed extra
        // actions nested anywhere under ActionList.
        QCOMPARE(m.ActionList->findChildren<QAction*>().size(), expected.size());
    }

    // Each command button runs its action, once; Logout, Close and the disabled buttons run none.
    void buttonsRunTheirActions() {
        FakeEnv env;
        // Declared after env so the real factories are restored before the environment is torn
        // down. With these factories, only the About box produces a screen.
        NoScreens none;
        TfMain& m = *env.main;
        QList<QAction*> actions = m.ActionList->findChildren<QAction*>();
        // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers.
        // spies[i] always belongs to actions[i].
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QAction* a : actions) spies.append(std::make_shared<QSignalSpy>(a, &QAction::triggered));
        // Lists only the actions that have fired so far, for example "actAbout x1". Comparing two
        // snapshots shows which actions a single click set off.
        auto counts = [&] {
            QStringList out;
            for (int i = 0; i < actions.size(); ++i)
                if (spies[i]->size()) out << QString("%1 x%2").arg(actions[i]->objectName()).arg(spies[i]->size());
            return out;
        };
        for (RibbonPane* pane : m.TabLogIn->panes()) {
            for (RibbonButton* b : pane->buttons()) {
                if (b->text() == "Logout" || b->text() == "Close") continue;
                // Queues one dialog answer before each click, so the About box is rejected at once
                // instead of blocking. The queue is cleared after every button so an unused answer
                // cannot carry over to the next one.
                env.seams.dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });  // About
                const QStringList before = counts();
                QTest::mouseClick(b, Qt::LeftButton);
                const QStringList after = counts();
                // A disabled button must leave every count unchanged.
                if (!b->isEnabled()) {
                    QCOMPARE(after, before);
                    env.seams.dialogs.clear();
                    continue;
                }
                // The action is found by caption; if two actions shared a caption, the last one
                // would win.
                QAction* a = nullptr;
                for (QAction* x : actions)
                    if (x->text() == b->text()) a = x;
                QVERIFY2(a, qPrintable(b->text()));
                // The matching action fired exactly once.
                QCOMPARE(spies[actions.indexOf(a)]->size(), 1);
                // Exactly one more entry appeared in the snapshot, so no other action fired along
                // with the matching one.
                QCOMPARE(after.size(), before.size() + 1);
                env.seams.dialogs.clear();
            }
        }
        // The shown list records the About box only, because every other factory here returns
        // nullptr.
        QCOMPARE(env.seams.shown, QStringList{"TfAboutBox"});  // the one action with a screen here
        // Clicking a command produced no message box and no database traffic.
        QVERIFY(env.seams.messages.isEmpty());
        QVERIFY(env.fake->events.isEmpty());
    }

    void logoutAndCloseButtons() {
        FakeEnv env;
        TfMain& m = *env.main;
        m.show();
        // Puts the window into the logged-in state by hand: login tab shown, logout tab hidden,
        // login panel hidden and status panel 3 filled in.
        env.logIn();
        m.ribbon->setTabVisible(m.TabLogIn, true);
        m.ribbon->setTabVisible(m.tabLogOut, false);
        m.pnlLogin->hide();
        m.sb1->setPanelText(3, "Unit : Instalasi Farmasi");

        // Answers "no" to the next confirmation, so Close must ask and then leave the window open.
        env.seams.answers = {false};
        buttonOf(m.paneAction, "Close")->click();
        QVERIFY(m.isVisible());
        QVERIFY(m.TabLogIn->tabVisible());
        QCOMPARE(env.seams.messages, QList<Message>{confirmation("Tutup Aplikasi?")});

        // Logout asks nothing. It swaps the tabs back, shows the login panel again and clears
        // status panel 3.
        buttonOf(m.paneAction, "Logout")->click();
        QVERIFY(!m.TabLogIn->tabVisible());
        QVERIFY(m.tabLogOut->tabVisible());
        QVERIFY(!m.pnlLogin->isHidden());
        QCOMPARE(m.sb1->panelText(3), QString());

        // Messages pile up across the whole test, so the second Close confirmation is at index 1.
        env.seams.answers = {false};
        buttonOf(m.tabLogOut->panes()[0], "Close")->click();
        QVERIFY(m.isVisible());
        QCOMPARE(env.seams.messages.size(), 2);
        QCOMPARE(env.seams.messages[1], confirmation("Tutup Aplikasi?"));
        QVERIFY(env.fake->events.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }

    void imageListsHoldDistinctPictures() {
        FakeEnv env;
        // il_menu32 holds 17 pictures for the 32-pixel buttons and il_action holds 6 for the
        // actions.
        QCOMPARE(TfMain::instance()->il_menu32.size(), 17);
        QCOMPARE(TfMain::instance()->il_action.size(), 6);  // the report picture joined for "Laporan"
        // Returns the first problem as text, or an empty string. A picture fails if it renders at
        // the wrong size, if fewer than an eighth of its pixels have any alpha (under 128 of 1024
        // at 32, under 32 of 256 at 16), or if it equals an earlier picture pixel for pixel.
        auto check = [](const QList<QIcon>& list, int side) {
            QList<QImage> seen;
            for (int i = 0; i < list.size(); ++i) {
                // QIcon::pixmap never returns more than the requested size but can return less,
                // and the size check catches that case.
                const QImage img = list[i].pixmap(side, side).toImage();
                if (img.size() != QSize(side, side))
                    return QString("image %1 is %2x%3").arg(i).arg(img.width()).arg(img.height());
                int inked = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) inked += qAlpha(img.pixel(x, y)) > 0;
                if (inked < side * side / 8) return QString("image %1 is nearly empty").arg(i);
                for (int j = 0; j < seen.size(); ++j)
                    if (seen[j] == img) return QString("images %1 and %2 are the same").arg(j).arg(i);
                seen.append(img);
            }
            return QString();
        };
        QCOMPARE(check(TfMain::instance()->il_menu32, 32), QString());
        QCOMPARE(check(TfMain::instance()->il_action, 16), QString());
    }

    void aboutBoxTextsAndShape() {
        FakeEnv env;
        AboutSeen s;
        QPointer<QDialog> box;
        // This runs in place of the dialog's modal loop, so every field is read here while the box
        // is alive.
        env.seams.dialogs.push_back([&](QDialog* d) {
            box = d;
            auto* a = qobject_cast<TfAboutBox*>(d);
            // Any other dialog is rejected without being recorded.
            if (!a) return int(QDialog::Rejected);
            s.title = a->windowTitle();
            s.product = a->ProductName->text();
            s.version = a->Version->text();
            s.organisation = a->Copyright->text();
            s.comments = a->Comments->text();
            s.wraps = a->Comments->wordWrap();
            s.organisationWidth = a->Copyright->width();
            s.commentsWidth = a->Comments->width();
            s.ok = a->OKButton->text();
            s.isDefault = a->OKButton->isDefault();
            s.client = a->size();
            // The box counts as fixed-size only when its minimum size equals its maximum size.
            s.fixed = a->minimumSize() == a->maximumSize();
            s.panel = a->Panel1->size();
            s.raised = a->Panel1->frameShadow() == QFrame::Raised;
            s.icon = a->ProgramIcon->size();
            s.stretched = a->ProgramIcon->hasScaledContents();
            s.picture = !a->ProgramIcon->pixmap().isNull();
            s.pos = a->pos();
            s.iconAt = a->ProgramIcon->geometry();
            s.productAt = a->ProductName->geometry();
            s.versionAt = a->Version->geometry();
            s.organisationAt = a->Copyright->geometry();
            s.commentsAt = a->Comments->geometry();
            return int(QDialog::Accepted);
        });
        env.main->actAbout->trigger();
        QCOMPARE(env.seams.shown, QStringList{"TfAboutBox"});
        QCOMPARE(s.title, QString("About Box"));
        QCOMPARE(s.product, QString("Sistem Informasi Farvesta"));
        QCOMPARE(s.version, QString("Versi 2.1"));
        QCOMPARE(s.organisation, QString("Dinas Kesehatan Kota Karvelo"));
        QCOMPARE(s.comments, QString("Dikembangkan dengan dukungan Dinas Komunikasi dan Informatika Kota Karvelo"));
        QVERIFY(s.wraps);
        QCOMPARE(s.organisationWidth, 250);
        QCOMPARE(s.commentsWidth, 250);
        QCOMPARE(s.ok, QString("OK"));
        QVERIFY(s.isDefault);
        QCOMPARE(s.client, QSize(452, 274));
        QVERIFY(s.fixed);
        QCOMPARE(s.panel, QSize(436, 217));
        QVERIFY(s.raised);
        QCOMPARE(s.icon, QSize(65, 57));
        QVERIFY(s.stretched);
        QVERIFY(s.picture);
        // The box is centred in a 1920x1080 area: (1920-452)/2 = 734 and (1080-274)/2 = 403.
        QCOMPARE(s.pos, QPoint((1920 - 452) / 2, (1080 - 274) / 2));
        // The picture at the top left, the name and version to its right, the two labels below it.
        QCOMPARE(s.iconAt.topLeft(), QPoint(8, 8));
        // QRect::right() is the last pixel column inside the rectangle, so ">" means the labels
        // start strictly to the right of the picture.
        QVERIFY(s.productAt.left() > s.iconAt.right() && s.versionAt.left() > s.iconAt.right());
        QVERIFY(s.versionAt.top() > s.productAt.top());
        QVERIFY(s.organisationAt.top() > s.iconAt.bottom());
        QVERIFY(s.commentsAt.top() > s.organisationAt.bottom());
        // QPointer turns null when the dialog is deleted, so this proves the action deleted the
        // box after the seam returned.
        QVERIFY(!box);  // destroyed when it closed
        CHECK_NO_PROBLEMS(env.seams);
    }

    void aboutBoxCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // Each row names a way of closing the box and the result code that way must produce.
        QTest::newRow("Escape on the button") << "escape-button" << int(QDialog::Rejected);
        QTest::newRow("Escape on the panel") << "escape-panel" << int(QDialog::Rejected);
        QTest::newRow("Enter: the default button") << "enter" << int(QDialog::Accepted);
        QTest::newRow("OK") << "ok" << int(QDialog::Accepted);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    }
    // Unlike the other About tests, the seam really shows the dialog so that key and mouse events
    // reach it.
    void aboutBoxCloses() {
        QFETCH(QString, how);
        QFETCH(int, result);
        FakeEnv env;
        bool hidden = false;
        int got = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            // static_cast assumes the only dialog opened here is the About box.
            auto* a = static_cast<TfAboutBox*>(d);
            d->show();
            // If the window is never exposed, the box is rejected without any input, and hidden
            // stays false so the row fails.
            if (!QTest::qWaitForWindowExposed(d)) {
                d->reject();
                return int(QDialog::Rejected);
            }
            // Focus sits on OK so that Return and Escape go to a widget inside the dialog.
            d->activateWindow();
            a->OKButton->setFocus();
            if (how == "escape-button") QTest::keyClick(a->OKButton, Qt::Key_Escape);
            if (how == "escape-panel") QTest::keyClick(a->Panel1, Qt::Key_Escape);
            if (how == "enter") QTest::keyClick(a->OKButton, Qt::Key_Return);
            if (how == "ok") QTest::mouseClick(a->OKButton, Qt::LeftButton);
            if (how == "close") d->close();
            // Read straight after the input: the box must be hidden already, and result() gives
            // Accepted or Rejected.
            hidden = !d->isVisible();
            got = d->result();
            // Hides the box in case the input did not close it, so a failing row leaves no window
            // behind.
            d->hide();
            return got;
        });
        env.main->actAbout->trigger();
        QVERIFY(hidden);
        QCOMPARE(got, result);
    }

    void aboutFromBothTabs() {
        FakeEnv env;
        TfMain& m = *env.main;
        env.seams.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });
        // One queued answer is used up by each About click, first from the logged-out tab and then
        // from the action pane.
        buttonOf(m.tabLogOut->panes()[0], "About")->click();  // before anyone logs in
        env.logIn();
        m.ribbon->setTabVisible(m.TabLogIn, true);
        m.ribbon->setTabVisible(m.tabLogOut, false);
        env.seams.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });
        buttonOf(m.paneAction, "About")->click();
        QCOMPARE(env.seams.shown, (QStringList{"TfAboutBox", "TfAboutBox"}));
        QVERIFY(env.fake->events.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }
};

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestShellRibbon)
#include "tst_shell_ribbon.moc"
