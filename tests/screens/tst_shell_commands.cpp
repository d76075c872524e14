// The ribbon's screen commands: the launch table and the one routine that opens a screen from it.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include "app/commands.h"
#include "services/operation.h"
#include "server/query.h"
#include "testkit.h"
#include "widgets/pagescreen.h"

namespace {

// A screen for the launcher alone: it notes what the command did to it and when.
class ProbeScreen : public PageScreen {
    Q_OBJECT
public:
    // Counts every construction in the shared static `created`, so a test can tell whether a
    // second trigger built a new screen. The title "ProbeScreen", the caption "before" and the
    // keyword "test" are values that the launcher or `setStartingValues` must overwrite, so a
    // leftover one shows which step did not happen.
    explicit ProbeScreen(QWidget* parent) : PageScreen(parent) {
        ++created;
        setWindowTitle(QStringLiteral("ProbeScreen"));
        setPageCaption(QStringLiteral("before"));
        edKeyword = new QLineEdit(QStringLiteral("test"), page());
        edKeyword->setObjectName(QStringLiteral("edKeyword"));
    }
    // Logs the start-date text the launcher passed in (empty for rows without one, giving "start
    // ") and clears the keyword. The later filter log and the query parameter can then show that
    // this ran first.
    void setStartingValues(const QString& startDateText) override {
        log << QStringLiteral("start ") + startDateText;
        edKeyword->clear();
    }
    // Logs its own geometry, title and caption at the moment it runs, so the test can check the
    // launcher's sizing, centring and captioning order. It then issues one query through the fake
    // connection, carrying the current keyword text.
    void runFilter() override {
        // What the screen looked like when its filter ran.
        log << QStringLiteral("filter %1x%2 at %3,%4 title '%5' page '%6'")
                   .arg(width())
                   .arg(height())
                   .arg(x())
                   .arg(y())
                   .arg(windowTitle(), pageCaption());
        // The lambda captures by reference and only reads `edKeyword`. The fake records this as
        // one connect, one open of the statement and one close. A failed connect skips the query
        // and produces the warning checked in `failedFilterStillShowsTheScreen`.
        op::run(op::kConnectSistem, [&](Query& q) {
            op::prepare(q, QStringLiteral("CALL `probe_tampildata`(:var_keyword) "),
                        {{QStringLiteral("var_keyword"), edKeyword->text()}});
            q.open();
        });
    }
    // Reads the static switch rather than a per-instance value, so a test sets it before the
    // command creates the screen.
    bool filtersOnOpen() const override { return filters; }

    // Shared by every `ProbeScreen`; `init` zeroes it before each test function, so counts never
    // carry over between tests.
    static inline int created = 0;
    // When false, the launcher is expected to skip `runFilter` entirely; `init` restores true.
    static inline bool filters = true;
    // Ordered record of the start-values and filter calls, copied out by `record` while the modal
    // is up.
    QStringList log;
    // Owned by the page widget it was created on, so it is destroyed with the screen.
    QLineEdit* edKeyword;
};

// A fixed-size dialog in the manner of the password dialog.
class ProbeDialog : public QDialog {
    Q_OBJECT
public:
    // The fixed size lets the password test prove the launcher leaves a dialog's own size alone.
    // The title is set so the test sees it replaced by the command's caption.
    explicit ProbeDialog(QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("ProbeDialog"));
        setFixedSize(314, 174);
    }
};

// Puts a factory into a row for one test and gives the row its own back afterwards.
class Plug {
public:
    // `setFactory` hands back the row's previous factory, which is kept for the destructor.
    // Passing `nullptr` empties the row for the duration of the test.
    Plug(const QString& action, commands::Factory f)
        : action_(action), old_(commands::setFactory(action, std::move(f))) {}
    ~Plug() { commands::setFactory(action_, std::move(old_)); }

private:
    QString action_;
    commands::Factory old_;
};

// What a modal showing saw.
struct Seen {
    QString cls;
    QSize size;
    QPoint pos;
    QString title;
    QString page;
    QStringList log;
    QString keyword;
    // -1 means the modal never showed; otherwise it is the number of queries made before the
    // showing.
    int callsBefore = -1;
    // Same scheme for messages: a value of 1 means one message was raised before the screen
    // appeared.
    int messagesBefore = -1;
    // Compared with the main window to check the screen's parent.
    QWidget* parent = nullptr;
};

struct Expected {
    const char* action;
    const char* screenClass;
    int width;
    int height;
    const char* page;
    // Empty for the master and settings pages, which receive an empty start-date text.
    const char* start;
};

// Every page command as the ribbon offers it, with its size on a 1920 x 1080 desktop.
const Expected kPages[] = {
    {"actStokAwal", "TftStokAwal", 1152, 756, "Transaksi Masuk - Stok Awal", "01/01/2023"},
    {"actPengadaan", "TftPengadaan", 1344, 756, "Transaksi Masuk - Pengadaan", "01/01/2024"},
    {"actAlokasiMasuk", "TftAlokasiMasuk", 1344, 756, "Transaksi Masuk - Alokasi", "01/01/2024"},
    {"actReturMasuk", "TftReturMasuk", 1344, 756, "Transaksi Masuk - Retur ( dari Puskesmas / Unit Lainnya )",
     "01/01/2024"},
    {"actAlokasiKeluar", "TftAlokasiKeluar", 1344, 756, "Transaksi Keluar - Alokasi", "01/01/2024"},
    {"actReturKeluar", "TftReturKeluar", 1344, 756, "Transaksi Keluar - Retur ( Ke PBF )", "01/01/2024"},
    {"actMasterUnit", "TfmUnit", 576, 648, "Master Data Unit", ""},
    {"actMasterSediaan", "TfmSediaan", 1728, 756, "Master Data Sediaan", ""},
    {"actMasterBahan", "TfmBahan", 576, 540, "Master Data Bahan / Zat", ""},
    {"actMasterJenis", "TfmJenis", 576, 540, "Master Data Jenis", ""},
    {"actMasterSatuan", "TfmSatuan", 576, 540, "Master Data Satuan Sediaan", ""},
    {"actMasterProgram", "TfmProgram", 576, 540, "Master Data Program", ""},
    {"actMasterSumberDana", "TfmSumberDana", 576, 540, "Master Data Sumber Dana", ""},
    {"actMasterPBF", "TfmPBF", 1536, 648, "Master Data PBF / Supplyer", ""},
    {"actMasterPrincipal", "TfmPrincipal", 1248, 648, "Master Data Principal / Produsen", ""},
    {"actSpecimen", "TfsSpecimen", 960, 648, "Pengaturan Specimen / Penandatangan Dokumen", ""},
    {"actUser", "TfsUser", 960, 648, "Setting User", ""},
};

// Looks the action up by object name among the main window's action list, returning null if no
// such child exists.
QAction* actionOf(TfMain& m, const QString& name) {
    return m.ActionList->findChild<QAction*>(name);
}

// Records the showing and closes at once.
std::function<int(QDialog*)> record(FakeEnv& env, Seen& seen) {
    // Stands in for the modal event loop: it receives the built dialog once and returns at once.
    // Captures `env` and `seen` by reference, so both must outlive the trigger.
    return [&env, &seen](QDialog* d) {
        seen.cls = QString::fromLatin1(d->metaObject()->className());
        seen.size = d->size();
        seen.pos = d->pos();
        seen.title = d->windowTitle();
        // Only page screens have a caption; for a plain dialog `seen.page` stays empty.
        if (auto* s = qobject_cast<PageScreen*>(d)) seen.page = s->pageCaption();
        if (auto* p = qobject_cast<ProbeScreen*>(d)) {
            seen.log = p->log;
            seen.keyword = p->edKeyword->text();
            // Simulates the user editing the field while the screen is open, so a second opening
            // can show it did not reuse this instance.
            p->edKeyword->setText(QStringLiteral("changed by the user"));
        }
        // The fake's call count at showing time is what proves the filter ran before, not after,
        // the modal.
        seen.callsBefore = int(env.fake->calls.size());
        seen.messagesBefore = int(env.seams.messages.size());
        seen.parent = d->parentWidget();
        // Rejected ends the showing at once; the launcher then destroys the screen, which `made`
        // turning null confirms.
        return int(QDialog::Rejected);
    };
}

// Prefers a widget's "dateTime" property and falls back to "date". A widget with neither yields an
// invalid `QDate`, which never equals an expected date.
QDate dateOf(QWidget* w) {
    const QVariant dt = w->property("dateTime");
    if (dt.isValid()) return dt.toDateTime().date();
    return w->property("date").toDate();
}

}  // namespace

class TestShellCommands : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls `init` before every test function and every data row, resetting the two statics
    // that probe screens share.
    void init() {
        ProbeScreen::created = 0;
        ProbeScreen::filters = true;
    }

    // Comparing whole lists checks order and count, so a duplicated, missing or reordered row
    // fails. The table is the page commands in `kPages` order followed by the three non-sized
    // commands.
    void tableHasEveryCommandOnce() {
        QStringList actions;
        for (const auto& c : commands::table()) actions << c.action;
        QStringList expected;
        for (const Expected& e : kPages) expected << e.action;
        expected << "actUbahPassword" << "actLaporan" << "actMonitoring";
        QCOMPARE(actions, expected);
        // `find` looks up by action name and returns null for names not in the table, as with
        // "actAbout".
        const commands::Command* laporan = commands::find("actLaporan");
        QVERIFY(laporan);
        QCOMPARE(laporan->screenClass, QString("TfrLaporan"));
        QCOMPARE(laporan->pageCaption, QString("Laporan"));
        QCOMPARE(laporan->group.pane, QString("Laporan"));
        const commands::Command* pw = commands::find("actUbahPassword");
        QVERIFY(pw);
        QCOMPARE(pw->screenClass, QString("TfUbahPassword"));
        QCOMPARE(pw->caption, QString("Ubah Password"));
        QVERIFY(pw->opens == commands::Opens::Dialog);
        QVERIFY(!commands::find("actAbout"));
        const commands::Command* monitoring = commands::find("actMonitoring");
        QVERIFY(monitoring);
        QCOMPARE(monitoring->screenClass, QString("TfrMonitoring"));
        QCOMPARE(monitoring->pageCaption, QString("Monitoring"));
        QCOMPARE(monitoring->group.pane, QString("Laporan"));
        // `findScreen` looks up by class name and returns the same row pointer that `find` returns
        // for the action.
        QCOMPARE(commands::findScreen("TfrMonitoring"), monitoring);
        QCOMPARE(commands::findScreen("TftPengadaan"), commands::find("actPengadaan"));
        QVERIFY(!commands::findScreen("TfAboutBox"));
    }

    // Exact halves round to the even neighbour: 683.5 becomes 684 and 684.5 also becomes 684.
    // Other values round to nearest, so 887.9 becomes 888.
    void scaledRoundsHalvesToEven_data() {
        QTest::addColumn<int>("extent");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("pixels");
        // These rows match the `kPages` sizes: 1920 × 0.3 gives the 576 width and 1080 × 0.6 gives
        // the 648 height.
        QTest::newRow("1920 x 0.3") << 1920 << 0.3 << 576;
        QTest::newRow("1080 x 0.6") << 1080 << 0.6 << 648;
        QTest::newRow("1920 x 0.65") << 1920 << 0.65 << 1248;
        QTest::newRow("1366 x 0.7 = 956.2") << 1366 << 0.7 << 956;
        QTest::newRow("1366 x 0.65 = 887.9") << 1366 << 0.65 << 888;
        QTest::newRow("1367 x 0.5 = 683.5 up to even") << 1367 << 0.5 << 684;
        QTest::newRow("1369 x 0.5 = 684.5 down to even") << 1369 << 0.5 << 684;
        QTest::newRow("1365 x 0.7 = 955.5 up to even") << 1365 << 0.7 << 956;
        QTest::newRow("1045 x 0.7 = 731.5 up to even") << 1045 << 0.7 << 732;
        QTest::newRow("1045 x 0.3 = 313.5 up to even") << 1045 << 0.3 << 314;
        QTest::newRow("1370 x 0.65 = 890.5 down to even") << 1370 << 0.65 << 890;
        QTest::newRow("1050 x 0.9 = 945") << 1050 << 0.9 << 945;
    }
    void scaledRoundsHalvesToEven() {
        QFETCH(int, extent);
        QFETCH(double, fraction);
        QFETCH(int, pixels);
        QCOMPARE(commands::scaled(extent, fraction), pixels);
    }

    // Each page command with a stand-in screen: size, place, captions, starting values, one filter before showing.
    void everyPageCommandPreparesItsScreen_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("start");
        for (const Expected& e : kPages)
            QTest::newRow(e.action) << QString(e.action) << QString(e.screenClass) << QSize(e.width, e.height)
                                    << QString(e.page) << QString(e.start);
    }
    // One run per `kPages` row, each on a fresh `FakeEnv`, with a logged-in session.
    void everyPageCommandPreparesItsScreen() {
        QFETCH(QString, action);
        QFETCH(QString, screenClass);
        QFETCH(QSize, size);
        QFETCH(QString, page);
        QFETCH(QString, start);
        FakeEnv env;
        env.logIn();
        const commands::Command* row = commands::find(action);
        QVERIFY(row);
        QCOMPARE(row->screenClass, screenClass);
        QVERIFY(row->opens == commands::Opens::Page);
        // Page rows must carry a filter; the probe's `runFilter` is what then runs.
        QVERIFY(row->filter);
        QPointer<QDialog> made;
        // The `QPointer` clears itself when the screen is deleted, which lets the test see the
        // screen was destroyed after closing.
        Plug plug(action, [&made](QWidget* parent) {
            made = new ProbeScreen(parent);
            return made.data();
        });
        Seen seen;
        env.seams.dialogs.push_back(record(env, seen));
        QAction* a = actionOf(*env.main, action);
        QVERIFY(a);
        a->trigger();

        // Integer division truncates: for Stok Awal, (1920 − 1152) / 2 = 384 and (1080 − 756) / 2
        // = 162.
        const QPoint centred((1920 - size.width()) / 2, (1080 - size.height()) / 2);
        QCOMPARE(env.seams.shown, QStringList{"ProbeScreen"});
        QCOMPARE(seen.size, size);
        QCOMPARE(seen.pos, centred);
        // The probe's own "ProbeScreen" title must have been cleared; page screens show only their
        // page caption.
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.page, page);
        // Empty despite the initial "test", because `setStartingValues` cleared it before the
        // showing.
        QCOMPARE(seen.keyword, QString());
        // Sized, titled and centred before the filter ran; the filter ran once, before the showing.
        QCOMPARE(seen.log, (QStringList{"start " + start, QStringLiteral("filter %1x%2 at %3,%4 title '' page '%5'")
                                                              .arg(size.width())
                                                              .arg(size.height())
                                                              .arg(centred.x())
                                                              .arg(centred.y())
                                                              .arg(page)}));
        // Exactly one query existed when the modal appeared, so the single filter ran before
        // showing and none ran after.
        QCOMPARE(seen.callsBefore, 1);
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(env.fake->calls[0].text, QString("CALL `probe_tampildata`(:var_keyword) "));
        // The parameter carries the cleared keyword, confirming starting values came before the
        // filter.
        QCOMPARE(env.fake->calls[0].param("var_keyword"), QString());
        QCOMPARE(env.fake->events, (QStringList{"connect", "open CALL `probe_tampildata`(:var_keyword) ", "close"}));
        QCOMPARE(seen.parent, env.main.get());
        QVERIFY(env.seams.messages.isEmpty());
        QVERIFY(!made);  // destroyed when it closed
        CHECK_NO_PROBLEMS(env.seams);
    }

    // Each row overrides the desktop rectangle; expected geometry is the scaled size centred
    // inside it, offset by its top-left corner.
    void sizesFollowTheDesktop_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QRect>("desk");
        QTest::addColumn<QRect>("geometry");
        // 1365 x 0.7 is 955.5 and 1045 x 0.7 is 731.5: both halves go to the even neighbour.
        QTest::newRow("Pengadaan") << "actPengadaan" << QRect(0, 0, 1365, 1045) << QRect(204, 156, 956, 732);
        // 1365 × 0.3 = 409.5 rounds to 410 and 1045 × 0.5 = 522.5 rounds to 522. Then x = (1365 −
        // 410) / 2 = 477 and y = (1045 − 522) / 2 = 261.
        QTest::newRow("Bahan") << "actMasterBahan" << QRect(0, 0, 1365, 1045) << QRect(477, 261, 410, 522);
        // 1370 × 0.65 = 890.5 rounds to 890 and 1045 × 0.6 gives 627. Then y = 30 + (1045 − 627) /
        // 2 = 239, since the desktop starts 30 pixels down.
        QTest::newRow("Principal, desktop below a top bar")
            << "actMasterPrincipal" << QRect(0, 30, 1370, 1045) << QRect(240, 239, 890, 627);
    }
    void sizesFollowTheDesktop() {
        QFETCH(QString, action);
        QFETCH(QRect, desk);
        QFETCH(QRect, geometry);
        FakeEnv env;
        desktop::setOverride(desk);
        // `commands::screen<ProbeScreen>` serves as the factory directly, building a probe on the
        // given parent.
        Plug plug(action, commands::screen<ProbeScreen>);
        Seen seen;
        env.seams.dialogs.push_back(record(env, seen));
        actionOf(*env.main, action)->trigger();
        QCOMPARE(QRect(seen.pos, seen.size), geometry);
    }

    void everyOpeningIsAFreshScreen() {
        FakeEnv env;
        Plug plug("actPengadaan", commands::screen<ProbeScreen>);
        Seen first;
        Seen second;
        // Seams are queued one per showing, so `first` records the first trigger and `second` the
        // next.
        env.seams.dialogs.push_back(record(env, first));
        env.seams.dialogs.push_back(record(env, second));
        env.main->actPengadaan->trigger();
        env.main->actPengadaan->trigger();
        QCOMPARE(ProbeScreen::created, 2);
        // The first showing's changes are gone: the second screen starts over.
        QCOMPARE(second.keyword, QString());
        QCOMPARE(second.log, first.log);
        // The start text comes from the Pengadaan row.
        QCOMPARE(second.log.first(), QString("start 01/01/2024"));
        QCOMPARE(env.fake->calls.size(), 2);
        // The keyword typed into the first screen by `record` did not reach the second screen's
        // query.
        QCOMPARE(env.fake->calls[1].param("var_keyword"), QString());
        QCOMPARE(env.seams.shown, (QStringList{"ProbeScreen", "ProbeScreen"}));
    }

    void failedFilterStillShowsTheScreen() {
        FakeEnv env;
        Plug plug("actMasterUnit", commands::screen<ProbeScreen>);
        // Makes the next single connect fail, so the filter's connection attempt yields the
        // warning instead of a query.
        env.fake->failConnects(1, "Can't connect to server on '127.0.0.1' (111)");
        Seen seen;
        env.seams.dialogs.push_back(record(env, seen));
        env.main->actMasterUnit->trigger();
        QCOMPARE(env.seams.messages, QList<Message>{warning("Gagal terhubung ke Sistem !")});
        QCOMPARE(seen.messagesBefore, 1);  // the warning came first, then the screen
        QCOMPARE(env.seams.shown, QStringList{"ProbeScreen"});
        QCOMPARE(seen.size, QSize(576, 648));
        // After the failed attempt no connection is left open.
        QVERIFY(!env.connectionActive());
        CHECK_NO_PROBLEMS(env.seams);
    }

    void screenMayDeclineTheOpeningFilter() {
        FakeEnv env;
        Plug plug("actMasterJenis", commands::screen<ProbeScreen>);
        ProbeScreen::filters = false;
        Seen seen;
        env.seams.dialogs.push_back(record(env, seen));
        env.main->actMasterJenis->trigger();
        // Starting values still run when the filter is declined; the empty text after "start"
        // comes from the row having no start date.
        QCOMPARE(seen.log, QStringList{"start "});
        // No events at all: declining the filter means no connection is even attempted.
        QVERIFY(env.fake->events.isEmpty());
        QCOMPARE(env.seams.shown, QStringList{"ProbeScreen"});
    }

    // A dialog row gets its title set and is centred and shown, with no resizing, no starting
    // values and no filter.
    void ubahPasswordTakesOnlyItsThreeSteps() {
        FakeEnv env;
        env.logIn();
        QPointer<QDialog> made;
        Plug plug("actUbahPassword", [&made](QWidget* parent) {
            made = new ProbeDialog(parent);
            return made.data();
        });
        Seen seen;
        env.seams.dialogs.push_back(record(env, seen));
        env.main->actUbahPassword->trigger();
        QCOMPARE(env.seams.shown, QStringList{"ProbeDialog"});
        // The command's caption replaces the dialog's own title.
        QCOMPARE(seen.title, QString("Ubah Password"));
        QCOMPARE(seen.size, QSize(314, 174));                            // its own size
        QCOMPARE(seen.pos, QPoint((1920 - 314) / 2, (1080 - 174) / 2));  // centred
        QVERIFY(env.fake->events.isEmpty());
        QVERIFY(env.seams.messages.isEmpty());
        QVERIFY(!made);
        CHECK_NO_PROBLEMS(env.seams);
    }

    void commandWithoutItsScreenDoesNothingVisible_data() {
        QTest::addColumn<QString>("action");
        // Rows are built from the live table, so every command, dialog ones included, is checked.
        for (const auto& c : commands::table()) QTest::newRow(qPrintable(c.action)) << c.action;
    }
    void commandWithoutItsScreenDoesNothingVisible() {
        QFETCH(QString, action);
        FakeEnv env;
        env.logIn();
        // `nullptr` empties the row's factory for this test only.
        Plug plug(action, nullptr);
        // `launch` reports false when there is nothing to build.
        QVERIFY(!commands::launch(action, env.main.get()));
        // Triggering through the ribbon must be equally silent: no showing, no message, no
        // connection.
        actionOf(*env.main, action)->trigger();
        QVERIFY(env.seams.shown.isEmpty());
        QVERIFY(env.seams.messages.isEmpty());
        QVERIFY(env.fake->events.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The real screens, as they join the table: the class each command creates, its size and captions, its
    // starting values, and its filter's one statement before the showing.
    void realScreensOpenAsTheirCommandsSay_data() {
        QTest::addColumn<QString>("action");
        for (const auto& c : commands::table()) QTest::newRow(qPrintable(c.action)) << c.action;
    }
    void realScreensOpenAsTheirCommandsSay() {
        QFETCH(QString, action);
        const commands::Command* row = commands::find(action);
        // Rows whose real factory is not set are skipped rather than failed.
        if (!row->create) QSKIP("the screen does not exist yet");
        FakeEnv env;
        env.logIn();
        // Collects findings inside the modal callback, since the screen is destroyed once it
        // returns.
        struct RealSeen {
            QString cls, title, page;
            QSize size;
            QPoint pos;
            int calls = -1;
            bool filters = false;
            QStringList problems;
        } seen;
        auto look = [&](QDialog* d) {
            seen.cls = QString::fromLatin1(d->metaObject()->className());
            seen.title = d->windowTitle();
            seen.size = d->size();
            seen.pos = d->pos();
            seen.calls = int(env.fake->calls.size());
            if (auto* s = qobject_cast<PageScreen*>(d)) {
                seen.page = s->pageCaption();
                seen.filters = s->filtersOnOpen();
            }
            // A missing edit is recorded as a problem and treated as empty, so one absent field
            // does not abort the other checks.
            auto text = [&](const char* name) {
                auto* e = d->findChild<QLineEdit*>(name);
                if (!e) seen.problems << QString("no %1").arg(name);
                return e ? e->text() : QString();
            };
            // Rows with a start date expect cleared edits, all three boxes ticked and a date
            // range. The row's start text picks which of two fixed years the from-date must hold,
            // and the to-date is checked against a fixed date.
            if (!row->startDate.isEmpty()) {
                if (!text("edSBBK").isEmpty()) seen.problems << "edSBBK not empty";
                if (!text("edKeterangan").isEmpty()) seen.problems << "edKeterangan not empty";
                for (const char* box : {"chk1", "chk2", "chk3"}) {
                    auto* b = d->findChild<QAbstractButton*>(box);
                    if (!b || !b->isChecked()) seen.problems << QString("%1 not ticked").arg(box);
                }
                auto* awal = d->findChild<QWidget*>("esdAwal");
                auto* akhir = d->findChild<QWidget*>("esdAkhir");
                const QDate from = row->startDate == "01/01/2023" ? QDate(2023, 1, 1) : QDate(2024, 1, 1);
                if (!awal || dateOf(awal) != from) seen.problems << "esdAwal";
                if (!akhir || dateOf(akhir) != QDate(2026, 3, 15)) seen.problems << "esdAkhir";
            } else if (row->opens == commands::Opens::Page && action != "actMonitoring") {
                if (!text("edKeyword").isEmpty()) seen.problems << "edKeyword not empty";
            }
            return int(QDialog::Rejected);
        };
        env.seams.dialogs.push_back(look);
        actionOf(*env.main, action)->trigger();
        QCOMPARE(env.seams.shown.size(), 1);
        QCOMPARE(seen.cls, row->screenClass);
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems.join("; ")));
        if (row->opens == commands::Opens::Dialog) {
            // Dialogs keep their own size, so only the caption and the absence of queries are
            // checked.
            QCOMPARE(seen.title, row->windowCaption);
            QCOMPARE(seen.calls, 0);
        } else {
            // The expected size is derived from the row's fractions with the same rounding tested
            // above, then centred on the default 1920 × 1080 desktop.
            const QSize size(commands::scaled(1920, row->width), commands::scaled(1080, row->height));
            QCOMPARE(seen.size, size);
            QCOMPARE(seen.pos, QPoint((1920 - size.width()) / 2, (1080 - size.height()) / 2));
            QCOMPARE(seen.title, QString());
            QCOMPARE(seen.page, row->pageCaption);
            if (seen.filters) {
                // the filter's one statement (the dashboard's: one per figure group), before the showing
                QCOMPARE(seen.calls, action == "actMonitoring" ? 4 : 1);
                // Whatever statements the filter ran, they were bracketed by one connect and one
                // close.
                QCOMPARE(env.fake->events.first(), QString("connect"));
                QCOMPARE(env.fake->events.last(), QString("close"));
            } else {
                QCOMPARE(seen.calls, 0);  // the report screen reads nothing before "Tampilkan"
                QVERIFY(env.fake->events.isEmpty());
            }
        }
        CHECK_NO_PROBLEMS(env.seams);
    }
};

// `QTEST_MAIN` creates the application and runs each private slot; the `.moc` include is required
// because the `Q_OBJECT` classes are declared in this source file.
QTEST_MAIN(TestShellCommands)
#include "tst_shell_commands.moc"
