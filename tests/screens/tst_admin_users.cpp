// The user list and its edit dialog against the recording fake driver: seven columns with the unit and role
// keys hidden, the four input checks in their order, the NIP edit, the "Aktif" mapping both ways, and the
// add, change and delete calls with the refresh after them.
#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "admin/admin.h"
#include "testkit.h"
#include "widgets/stringgrid.h"

namespace {

// The expected statement texts are compared character for character by checkSearch and the event
// log, so the backquotes and the trailing blank are part of what the screens must send.
const QString kSearch = "CALL `user_tampildata`(:var_keyword) ";
const QString kAdd = "CALL `master_user_tambah`(:var_nama, :var_nip, :var_pass, :var_aktif, :var_admin) ";
const QString kChange = "CALL `master_user_ubah`(:var_uuid, :var_nama, :var_nip, :var_pass, :var_aktif, :var_admin) ";
const QString kRemove = "CALL `master_user_hapus`(:var_uuid, :var_admin) ";
// An 18-digit NIP that passes the NIP check and matches the first row; one check case cuts it to
// 17 digits to fail that check.
const QString kNip = "198503122010012003";

// What the server answers, with two columns the list does not show.
const QStringList kColumns{"user_uuid",   "user_nip",       "user_unit", "user_nama",
                           "user_status", "user_role_uuid", "unit_nama", "role_nama"};
// Three result rows in kColumns order. The second name holds a quote, a backslash and a non-ASCII
// letter, so the grid must show text unchanged. The status column (index 4) holds "1", "0" and an
// empty value.
const QList<QStringList> kRows{
    {"k1", "198503122010012003", "unit-a", "apt. Siti Rahmawati, S.Farm.", "1", "role-a", "Gudang", "Admin"},
    {"k2", "197908232005011004", "unit-a", "Bambang O'Neil \"ä\" \\", "0", "role-b", "Gudang", "Staf"},
    {"k3", "199104172019032011", "unit-b", "Dewi", "", "role-b", "Puskesmas", "Staf"}};
// Columns 0, 1 and 6 show the two keys and the role key, so their headers stay blank. Column 2 is
// the record number, which the result does not carry.
const QStringList kHeader{"", "", "No.", "NIP USER", "NAMA USER", "KEAKTIFAN", ""};
// Grid column -> result column (-1: the record number).
const QList<int> kSource{0, 2, -1, 1, 3, 4, 5};
// A marker in kWidths for a column sized from its contents; checkGrid replaces it with the widest
// cell plus 15.
constexpr int kAuto = -1;
// The width-0 columns are the ones kSource maps to user_uuid, user_unit and user_role_uuid, which
// hides them. The rest are sized to their text.
const QList<int> kWidths{0, 0, kAuto, kAuto, kAuto, kAuto, 0};

// The call must be a query (open, not exec) with exactly one bound parameter holding the keyword
// as typed. A failing QCOMPARE returns only from this helper, but the failure is still recorded
// for the test.
void checkSearch(const FakeDriver::Call& call, const QString& keyword) {
    QCOMPARE(call.text, kSearch);
    QVERIFY(call.open);
    QCOMPARE(call.paramNames(), QStringList{"var_keyword"});
    QCOMPARE(call.param("var_keyword"), keyword);
}

// Expects one header row plus one row per result, and one fixed column and row. Each cell is read
// through kSource. For example, grid cell (4, 2) must equal rows[1][3], and cell (2, 2) must be
// "2", since record numbers start at 1.
void checkGrid(const StringGrid* g, const QList<QStringList>& rows) {
    QCOMPARE(g->colCount(), 7);
    QCOMPARE(g->rowCount(), rows.size() + 1);
    QCOMPARE(g->fixedCols(), 1);
    QCOMPARE(g->fixedRows(), 1);
    for (int c = 0; c < 7; ++c) QCOMPARE(g->cell(c, 0), kHeader[c]);
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 0; c < 7; ++c)
            QCOMPARE(g->cell(c, r), kSource[c] < 0 ? QString::number(r) : rows[r - 1][kSource[c]]);
    // Widths are measured with the grid's own font, so the check holds under any platform font.
    const QFontMetrics fm(g->font());
    for (int c = 0; c < 7; ++c) {
        int want = kWidths[c];
        if (want == kAuto) {
            want = 0;
            // The scan starts at row 0, so the header text also counts. If the widest text in a
            // column is 120 pixels, that column must be 135.
            for (int r = 0; r < g->rowCount(); ++r) want = std::max(want, fm.horizontalAdvance(g->cell(c, r)));
            want += 15;
        }
        QCOMPARE(g->colWidth(c), want);
    }
}

// Looks the box up by object name, so a renamed box gives a null pointer and the test crashes
// rather than fails.
QCheckBox* aktif(QDialog* d) {
    return d->findChild<QCheckBox*>("chkAktif");
}
// Types into the dialog's edits as a user would.
void fill(QDialog* d, const QString& nama, const QString& nip, const QString& p1, const QString& p2) {
    // The pairs follow the dialog's tab order: name, NIP, password, confirmation.
    const QList<std::pair<const char*, QString>> inputs{
        {"edNama", nama}, {"edNIP", nip}, {"edPass1", p1}, {"edPass2", p2}};
    for (const auto& [name, text] : inputs) {
        // Clearing first replaces text the "Ubah" mode prefills instead of typing next to it.
        // Typing rather than setText sends the text through the edits' input limits.
        editNamed(d, name)->clear();
        typeText(editNamed(d, name), text);
    }
}

// A list filled with the three rows, searched with `keyword`; the driver's log is cleared afterwards.
std::unique_ptr<TfsUser> filledList(FakeEnv& env, const QString& keyword = "a") {
    // The list is built without the ribbon, so it searches only when asked below.
    auto l = std::make_unique<TfsUser>();
    env.fake->answerFor("user_tampildata", kColumns, kRows);
    l->edKeyword->setText(keyword);
    // Calls the slot directly rather than clicking, so the search runs even though the list is
    // never shown.
    l->btFilterClick();
    // Clearing the log makes the operation under test start at calls[0] and makes the events list
    // hold only its traffic.
    env.fake->clear();
    return l;
}

}  // namespace

// Each slot builds its own FakeEnv, so no driver state, seams or messages carry from one test to
// the next.
class TestAdminUsers : public QObject {
    Q_OBJECT
private slots:
    // A dialog made on its own must not touch the driver. Its edits start empty and the box starts
    // unticked.
    void dialogIsLaidOut() {
        FakeEnv env;
        TfmUser_Edit d;
        QCOMPARE(d.size(), QSize(416, 241));
        // Equal minimum and maximum sizes keep the dialog from being resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        const QStringList order{"edNama", "edNIP", "edPass1", "edPass2", "chkAktif", "btSimpan"};
        const QList<int> widths{281, 177, 100, 100};
        // Only the first four names are line edits; the last two entries of order are used for the
        // tab-order walk.
        for (int i = 0; i < 4; ++i) {
            QLineEdit* e = editNamed(&d, qPrintable(order[i]));
            QVERIFY2(e, qPrintable(order[i]));
            QCOMPARE(e->width(), widths[i]);
            QCOMPARE(e->text(), QString());
            QCOMPARE(e->echoMode(), i >= 2 ? QLineEdit::Password : QLineEdit::Normal);
        }
        // Five characters, including a quote, a backslash and a non-ASCII letter, must show as
        // five asterisks, one per character.
        d.findChild<QLineEdit*>("edPass1")->setText("ab'\\ö");
        QCOMPARE(d.findChild<QLineEdit*>("edPass1")->displayText(), QString("*****"));
        QCOMPARE(aktif(&d)->text(), QString("Aktif"));
        QVERIFY(!aktif(&d)->isChecked());
        QCOMPARE(d.btSimpan->objectName(), QString("btSimpan"));
        QCOMPARE(d.btSimpan->text(), QString("Simpan"));
        QCOMPARE(formLabels(&d), (QStringList{"Nama", "NIP", "Password", "Konfirm Password", ""}));
        // Tab order.
        QWidget* w = d.findChild<QWidget*>(order[0]);
        // Labels take no focus, so the walk skips widgets with Qt::NoFocus. Each following
        // focusable widget must then be the next name in order.
        for (int i = 1; i < order.size(); ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), order[i]);
        }
        // Building and inspecting the dialog sends nothing to the driver.
        QVERIFY(env.fake->events.isEmpty());
    }

    // The label text is checked before and after the search. Each search opens a connection, runs
    // one query and closes it again.
    void searchFillsSevenColumns() {
        FakeEnv env;
        env.logIn();
        TfsUser l;
        QCOMPARE(l.lbJumlah->text(), QString("Jumlah Data : 0"));
        env.fake->answerFor("user_tampildata", kColumns, kRows);
        // The quotes and the backslash go to the driver unescaped, as a bound parameter value.
        l.edKeyword->setText("o'Br\\ien \"ä\"");
        l.btFilter->click();
        QCOMPARE(env.fake->calls.size(), 1);
        checkSearch(env.fake->calls[0], "o'Br\\ien \"ä\"");
        QCOMPARE(env.fake->events, (QStringList{"connect", "open " + kSearch, "close"}));
        QVERIFY(env.seams.messages.isEmpty());
        QCOMPARE(l.lbJumlah->text(), QString("Jumlah data : 3"));
        checkGrid(l.sgData, kRows);

        // Enter in the keyword edit searches like the button.
        l.edKeyword->clear();
        // Typing alone searches nothing; the call count stays at 1 until Return.
        QTest::keyClicks(l.edKeyword, "19");
        QCOMPARE(env.fake->calls.size(), 1);
        QTest::keyClick(l.edKeyword, Qt::Key_Return);
        QCOMPARE(env.fake->calls.size(), 2);
        checkSearch(env.fake->calls[1], "19");
        checkGrid(l.sgData, kRows);

        // An empty result: shape A.
        env.fake->queueRows(kColumns, {});
        l.btFilterClick();
        QCOMPARE(l.lbJumlah->text(), QString("Jumlah data : 0"));
        QCOMPARE(l.sgData->colCount(), 1);
        QCOMPARE(l.sgData->rowCount(), 1);
        QCOMPARE(l.sgData->fixedCols(), 0);
        QCOMPARE(l.sgData->fixedRows(), 0);
        QCOMPARE(l.sgData->colWidth(0), 0);
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The ribbon action must open the list as a modal dialog that has already searched with an
    // empty keyword.
    void ribbonCommandOpensTheList() {
        FakeEnv env;
        env.logIn();
        env.fake->answerFor("user_tampildata", kColumns, kRows);
        QString cls, page, keyword;
        QSize size;
        int rows = 0;
        // Stands in for the modal loop: it inspects the dialog and returns its result as if the
        // user had closed it.
        env.seams.dialogs.push_back([&](QDialog* d) {
            cls = QString::fromLatin1(d->metaObject()->className());
            auto* l = qobject_cast<TfsUser*>(d);
            page = l->pageCaption();
            keyword = l->edKeyword->text();
            size = d->size();
            rows = l->sgData->rowCount();
            return int(QDialog::Rejected);
        });
        env.main->actUser->trigger();
        QCOMPARE(cls, QString("TfsUser"));
        QCOMPARE(page, QString("Setting User"));
        QCOMPARE(size, QSize(960, 648));
        QCOMPARE(keyword, QString());
        // 4 is the header plus the three rows answered by the driver.
        QCOMPARE(rows, 4);  // searched before it was shown
        QCOMPARE(env.fake->calls.size(), 1);
        checkSearch(env.fake->calls[0], "");
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The checks run in the order name, NIP, password length, password match; the first failure is the
    // only one reported, with the focus on its edit, and nothing is sent.
    void checksInOrder_data() {
        // Each row gives the four inputs, the single warning expected and the edit that must hold
        // the focus after it.
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString name = "Isikan nama yang valid!";
        const QString nip = "Isikan NIP yang valid (18 digit)!";
        const QString pass = "Isikan password yang valid (Minimal 8 character)!";
        const QString differ = "Password tidak sesuai!";
        // Every input is wrong here, yet only the name warning comes out, so the name check runs
        // first.
        QTest::newRow("everything empty") << ""
                                          << ""
                                          << ""
                                          << "" << name << "edNama";
        QTest::newRow("one letter, everything else wrong too") << "A"
                                                               << "123"
                                                               << "x"
                                                               << "y" << name << "edNama";
        // With "A" failing and "Ab" and two blanks passing, a name needs at least two characters,
        // blanks included. The emoji is two UTF-16 code units but counts as one character.
        QTest::newRow("one emoji is one character") << "😀" << kNip << "Rahasia1"
                                                    << "Rahasia1" << name << "edNama";
        // Two blanks are accepted as a name, so the name is not trimmed before its length is
        // checked.
        QTest::newRow("two blanks pass; NIP empty") << "  "
                                                    << ""
                                                    << ""
                                                    << "" << nip << "edNIP";
        // Seventeen digits fail the NIP check even though the passwords would fail as well.
        QTest::newRow("17-digit NIP, passwords wrong too") << "Ab" << kNip.left(17) << "x"
                                                           << "y" << nip << "edNIP";
        QTest::newRow("7-character password, confirmation differs") << "Ab" << kNip << "Rahasi1"
                                                                    << "lain" << pass << "edPass1";
        // 7 characters in 8 code units fail the 8-character minimum, so the password length is
        // also counted in characters.
        QTest::newRow("7 characters in 8 code units") << "Ab" << kNip << "Rahas😀1"
                                                      << "Rahas😀1" << pass << "edPass1";
        // The match is case-sensitive, and its warning puts the focus on the first password, not
        // on the confirmation.
        QTest::newRow("confirmation in another case") << "Ab" << kNip << "Rahasia1"
                                                      << "rahasia1" << differ << "edPass1";
        QTest::newRow("confirmation empty") << "Ab" << kNip << "Rahasia1"
                                            << "" << differ << "edPass1";
    }
    // Each row runs the add dialog once and expects exactly one warning, no traffic and a dialog
    // left unaccepted.
    void checksInOrder() {
        QFETCH(QString, nama);
        QFETCH(QString, nip);
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeEnv env;
        env.logIn();
        auto l = filledList(env);
        QString seenFocus;
        bool open = false;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfmUser_Edit*>(d);
            fill(d, nama, nip, p1, p2);
            // Focusing the button first means the focus seen afterwards was moved there by the
            // failing check.
            e->btSimpan->setFocus();
            e->btSimpan->click();
            seenFocus = focusName(d);
            // A result of 0 means Simpan did not accept the dialog, so it would still be open for
            // corrections.
            open = d->result() == 0;
            return int(QDialog::Rejected);
        });
        // Opening the dialog through the slot hands it to the dialogs seam instead of a real modal
        // loop.
        l->btTambahClick();
        QCOMPARE(env.seams.messages, QList<Message>{warning(message)});
        QCOMPARE(seenFocus, focus);
        QVERIFY(open);
        QVERIFY(env.fake->events.isEmpty());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // The edit keeps ASCII digits only, up to 18. In the first string, the letters, marks, blank
    // and Arabic-Indic digits are dropped, leaving "19850312". In the second, 22 digits stop at
    // the first 18, which equal kNip.
    void nipEditTakesEighteenDigitsOnly() {
        FakeEnv env;
        TfmUser_Edit d;
        QLineEdit* e = editNamed(&d, "edNIP");
        QCOMPARE(e->maxLength(), 18);
        typeText(e, "19a8'5 0-3.1\\2ö١٢");  // letters, marks and non-ASCII digits are not taken
        QCOMPARE(e->text(), QString("19850312"));
        e->clear();
        typeText(e, "1985031220100120034567");
        QCOMPARE(e->text(), kNip);
    }

    // Add: everything as typed, the active flag as "1" or "0", then the list searched with its keyword.
    void addSendsAsTyped_data() {
        // The single input that varies is the box; the flag sent must be "1" or "0".
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("flag");
        QTest::newRow("Aktif ticked") << true << "1";
        QTest::newRow("Aktif left empty") << false << "0";
    }
    // The logged-in key "u-77" must come back as var_admin; the name and password carry quotes,
    // backslashes, an emoji and a "--".
    void addSendsAsTyped() {
        QFETCH(bool, ticked);
        QFETCH(QString, flag);
        FakeEnv env;
        env.logIn("u-77");
        auto l = filledList(env, "Bam");
        const QString nama = "O'Brien \"ä\" \\ 😀";
        const QString pass = "Rahasia' \"\\ 😀 -- ok";
        QString problem;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfmUser_Edit*>(d);
            // The add mode is told apart by jenis_transaksi and the caption, and it starts with
            // every input empty and the box unticked.
            if (d->windowTitle() != "Tambah Data User") problem += "caption " + d->windowTitle() + "; ";
            if (e->jenis_transaksi != "tambah") problem += "mode; ";
            for (const char* n : {"edNama", "edNIP", "edPass1", "edPass2"})
                if (!editNamed(d, n)->text().isEmpty()) problem += QString(n) + " not empty; ";
            if (aktif(d)->isChecked()) problem += "ticked; ";
            fill(d, nama, kNip, pass, pass);
            // click toggles the box through its signal, as a user's click would, rather than
            // setting the state.
            if (ticked) aktif(d)->click();
            e->btSimpan->click();
            // Returning the dialog's own result lets the list see whether Simpan accepted it.
            return d->result();
        });
        l->btTambah->click();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // seams.shown records the class name of each dialog shown, so exactly one edit dialog
        // opened.
        QCOMPARE(env.seams.shown, QStringList{"TfmUser_Edit"});
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan data!")});
        // The save and the refresh each open and close their own connection; the save is an exec,
        // the refresh a query.
        QCOMPARE(env.fake->events,
                 (QStringList{"connect", "exec " + kAdd, "close", "connect", "open " + kSearch, "close"}));
        const auto& add = env.fake->calls[0];
        QVERIFY(!add.open);
        QCOMPARE(add.paramNames(), (QStringList{"var_nama", "var_nip", "var_pass", "var_aktif", "var_admin"}));
        QCOMPARE(add.param("var_nama"), nama);
        QCOMPARE(add.param("var_nip"), kNip);
        QCOMPARE(add.param("var_pass"), pass);
        QCOMPARE(add.param("var_aktif"), flag);
        QCOMPARE(add.param("var_admin"), QString("u-77"));
        checkSearch(env.fake->calls[1], "Bam");
        QCOMPARE(l->edKeyword->text(), QString("Bam"));
        CHECK_NO_PROBLEMS(env.seams);
    }

    // "Ubah" ticks "Aktif" only for exactly "1"; saving without touching it sends the flag back.
    void changeMapsAktif_data() {
        // Only exactly "1" ticks the box; a trailing blank, a leading zero or any word does not.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("1 with a blank") << "1 " << false;
        QTest::newRow("01") << "01" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("Aktif") << "Aktif" << false;
    }
    void changeMapsAktif() {
        QFETCH(QString, cell);
        QFETCH(bool, ticked);
        FakeEnv env;
        env.logIn();
        TfsUser l;
        QList<QStringList> rows = kRows;
        // Only the second row's status (result column 4) varies; that row is the one selected
        // below.
        rows[1][4] = cell;
        env.fake->answerFor("user_tampildata", kColumns, rows);
        l.btFilterClick();
        // Grid row 2 is the second result row, because row 0 is the header.
        l.sgData->setRow(2);
        env.fake->clear();
        // Starting from the opposite value makes the compare fail if the dialog handler never ran.
        bool seenTick = !ticked;
        env.seams.dialogs.push_back([&](QDialog* d) {
            seenTick = aktif(d)->isChecked();
            // Name and NIP are typed back as prefilled; the passwords must be given, or the save
            // is refused.
            fill(d, editNamed(d, "edNama")->text(), editNamed(d, "edNIP")->text(), "Rahasia1", "Rahasia1");
            static_cast<TfmUser_Edit*>(d)->btSimpan->click();
            return d->result();
        });
        l.btUbahClick();
        QCOMPARE(seenTick, ticked);
        QCOMPARE(env.fake->calls[0].text, kChange);
        // Any cell other than "1" goes back to the server as "0", since the untouched box decides
        // the flag.
        QCOMPARE(env.fake->calls[0].param("var_aktif"), ticked ? QString("1") : QString("0"));
    }

    // "Ubah" fills name and NIP from the row and leaves the passwords empty; a change of the name alone still
    // needs a password typed twice, which is sent with the key of the row current at the save.
    void changeFillsFromTheRow() {
        // Row 2 is kRows[1]. Its name and NIP fill the dialog, while the key sent comes from the
        // row current when Simpan runs.
        FakeEnv env;
        env.logIn("u-42");
        auto l = filledList(env, "a");
        l->sgData->setRow(2);
        QString problem;
        QList<Message> refused;
        env.seams.dialogs.push_back([&](QDialog* d) {
            auto* e = static_cast<TfmUser_Edit*>(d);
            if (d->windowTitle() != "Ubah Data User") problem += "caption " + d->windowTitle() + "; ";
            if (e->jenis_transaksi != "ubah") problem += "mode; ";
            if (editNamed(d, "edNama")->text() != kRows[1][3]) problem += "edNama " + editNamed(d, "edNama")->text() + "; ";
            if (editNamed(d, "edNIP")->text() != kRows[1][1]) problem += "edNIP " + editNamed(d, "edNIP")->text() + "; ";
            if (!editNamed(d, "edPass1")->text().isEmpty() || !editNamed(d, "edPass2")->text().isEmpty()) problem += "pass; ";
            if (aktif(d)->isChecked()) problem += "ticked; ";
            // With both passwords empty, the length check fails first and the focus goes to the
            // first password.
            e->btSimpan->click();  // no password yet
            refused = env.seams.messages;
            if (focusName(d) != "edPass1") problem += "focus " + focusName(d) + "; ";
            if (!env.fake->calls.isEmpty()) problem += "sent without a password; ";
            env.seams.messages.clear();
            fill(d, "Bambang Baru", editNamed(d, "edNIP")->text(), "Baru#2026", "Baru#2026");
            // Moving to row 3 before saving makes var_uuid "k3". Name and NIP still come from row
            // 2, read when the dialog opened.
            l->sgData->setRow(3);  // the key is read when "Simpan" runs
            e->btSimpan->click();
            return d->result();
        });
        l->btUbah->click();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(refused, QList<Message>{warning("Isikan password yang valid (Minimal 8 character)!")});
        QCOMPARE(env.seams.messages, QList<Message>{information("Berhasil menyimpan perubahan data!")});
        QCOMPARE(env.fake->events,
                 (QStringList{"connect", "exec " + kChange, "close", "connect", "open " + kSearch, "close"}));
        const auto& ch = env.fake->calls[0];
        QCOMPARE(ch.paramNames(),
                 (QStringList{"var_uuid", "var_nama", "var_nip", "var_pass", "var_aktif", "var_admin"}));
        QCOMPARE(ch.param("var_uuid"), QString("k3"));
        QCOMPARE(ch.param("var_nama"), QString("Bambang Baru"));
        QCOMPARE(ch.param("var_nip"), kRows[1][1]);
        QCOMPARE(ch.param("var_pass"), QString("Baru#2026"));
        // "0" follows from the row's status "0" leaving the box unticked, and the box is not
        // touched.
        QCOMPARE(ch.param("var_aktif"), QString("0"));
        QCOMPARE(ch.param("var_admin"), QString("u-42"));
        // The refresh repeats the search with the keyword "a" used by filledList.
        checkSearch(env.fake->calls[1], "a");
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A failed save keeps the dialog and every input, and refreshes nothing.
    void failedSaveKeepsTheInput_data() {
        // One row fails the connection, the other gets a server error whose text is shown as the
        // warning.
        QTest::addColumn<bool>("connectFails");
        QTest::addColumn<Message>("message");
        QTest::newRow("no connection") << true << warning("Gagal terhubung ke Server!");
        QTest::newRow("NIP taken") << false << warning("NIP sudah terdaftar untuk user lain!");
    }
    void failedSaveKeepsTheInput() {
        QFETCH(bool, connectFails);
        QFETCH(Message, message);
        FakeEnv env;
        env.logIn();
        auto l = filledList(env);
        QStringList kept;
        int result = -1;
        env.seams.dialogs.push_back([&](QDialog* d) {
            fill(d, "Dewi", kNip, "Rahasia1", "Rahasia1");
            aktif(d)->click();
            if (connectFails) {
                // Makes the next single connect attempt fail, so the add is never sent.
                env.fake->failConnects(1);
            } else {
                // The queued error answers the add call, and its text must come out unchanged as
                // the warning.
                env.fake->queueError(message.text);
            }
            static_cast<TfmUser_Edit*>(d)->btSimpan->click();
            result = d->result();
            for (const char* n : {"edNama", "edNIP", "edPass1", "edPass2"}) kept << editNamed(d, n)->text();
            kept << (aktif(d)->isChecked() ? "ticked" : "not ticked");
            return int(QDialog::Rejected);
        });
        l->btTambahClick();
        QCOMPARE(env.seams.messages, QList<Message>{message});
        // The dialog stays unaccepted, and every input and the tick survive, so the user can
        // retry.
        QCOMPARE(result, 0);
        QCOMPARE(kept, (QStringList{"Dewi", kNip, "Rahasia1", "Rahasia1", "ticked"}));
        // After a server error the connection is still closed; after a failed connect, nothing
        // follows the failure.
        QCOMPARE(env.fake->events.last(), connectFails ? QString("connect failed") : QString("close"));
        QCOMPARE(env.fake->calls.size(), connectFails ? 0 : 1);
        QVERIFY(!env.connectionActive());
        CHECK_NO_PROBLEMS(env.seams);
    }

    // A refused delete keeps the list and keyword. A done delete refreshes with an empty keyword
    // and clears the edit, unlike add.
    void deleteSendsTheRowKey() {
        FakeEnv env;
        env.logIn("u-9");
        auto l = filledList(env, "Dew");
        // Row 1 is "k1". The server refuses that delete below, so that key is never checked.
        l->sgData->setRow(1);
        // The server's refusal is shown as it says it; the keyword and the list stay.
        env.seams.answers = {true, true};
        env.fake->queueError("User yang sedang dipakai login tidak bisa dihapus!");
        // The refusal comes after the confirmation; only the delete call is made, with no refresh.
        l->btHapus->click();
        QCOMPARE(env.seams.messages, (QList<Message>{confirmation("Hapus data terpilih?"),
                                                     warning("User yang sedang dipakai login tidak bisa dihapus!")}));
        QCOMPARE(env.fake->calls.size(), 1);
        QCOMPARE(l->edKeyword->text(), QString("Dew"));
        env.seams.messages.clear();
        env.fake->clear();
        // Grid row 2 holds "k2", which must be the var_uuid sent.
        l->sgData->setRow(2);
        l->btHapus->click();
        QCOMPARE(env.seams.messages,
                 (QList<Message>{confirmation("Hapus data terpilih?"), information("Data berhasil dihapus!")}));
        QCOMPARE(env.fake->events,
                 (QStringList{"connect", "exec " + kRemove, "close", "connect", "open " + kSearch, "close"}));
        QCOMPARE(env.fake->calls[0].paramNames(), (QStringList{"var_uuid", "var_admin"}));
        QCOMPARE(env.fake->calls[0].param("var_uuid"), QString("k2"));
        QCOMPARE(env.fake->calls[0].param("var_admin"), QString("u-9"));
        checkSearch(env.fake->calls[1], "");
        QCOMPARE(l->edKeyword->text(), QString());
        CHECK_NO_PROBLEMS(env.seams);
    }
};

// Creates the application and runs every private slot; each _data slot supplies the rows of the
// test with its name.
QTEST_MAIN(TestAdminUsers)
#include "tst_admin_users.moc"
