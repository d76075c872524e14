#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "app/tfmain.h"
#include "fake_driver.h"
#include "server/tdm.h"
#include "widgets/seams.h"

// One recorded message dialog.
struct Message {
    msg::Kind kind;
    QString text;
    bool operator==(const Message& o) const { return kind == o.kind && text == o.text; }
};
char* toString(const Message& m);
Q_DECLARE_METATYPE(Message)
inline Message warning(const QString& t) { return {msg::Kind::Warning, t}; }
inline Message information(const QString& t) { return {msg::Kind::Information, t}; }
inline Message errorMsg(const QString& t) { return {msg::Kind::Error, t}; }
inline Message confirmation(const QString& t) { return {msg::Kind::Confirmation, t}; }

// Replaces message dialogs, modal showing, the desktop and the clock for one test.
// Confirmations are answered from `answers`; a confirmation or a modal showing that nobody
// scripted is written to `problems` (and answered No / Rejected) so the test fails instead of hanging.
class Seams {
public:
    Seams();
    ~Seams();
    QList<Message> messages;
    std::deque<bool> answers;
    // Each modal showing takes the next handler; it drives the dialog and returns the modal result.
    std::deque<std::function<int(QDialog*)>> dialogs;
    QStringList shown;  // class names of dialogs shown modally, in order
    QStringList problems;
    QStringList opened;  // paths given to the desktop shell
    bool shellResult = true;
    // The save-file dialog: each asking takes the next path (empty: cancelled) and is recorded as
    // "caption|suggested name|filter".
    std::deque<QString> saveAnswers;
    QStringList saveAsked;
};

// The recording fake driver behind a fresh data module and main window, with seams installed.
class FakeEnv {
public:
    explicit FakeEnv(ConnParams params = Tdm::builtInParams());
    ~FakeEnv();
    FakeDriver* fake;  // owned by the data module
    std::unique_ptr<Tdm> data;
    Seams seams;
    std::unique_ptr<TfMain> main;
    // Puts a login record in place as a successful login would.
    void logIn(const QString& uuid = QStringLiteral("u-admin"), const QString& unit = QStringLiteral("unit-1"),
               const QString& unitName = QStringLiteral("Instalasi Farmasi"));
    bool connectionActive() const { return data->fdx.active(); }
};


// Connection parameters of the private test server (FARVESTA_DB_PORT); fails the test when not set.
ConnParams testServerParams();

// The MariaDB driver against the private test server behind a fresh data module and main window, with seams
// installed.
class RealEnv {
public:
    explicit RealEnv(ConnParams params = testServerParams());
    ~RealEnv();
    Seams seams;
    Tdm data;
    std::unique_ptr<TfMain> main;
    // Logs in through the login panel; true when the logged-in tab shows.
    bool login(const QString& nip, const QString& pass);
};
using ServerEnv = RealEnv;


// Runs a statement as root on the private test server (for checks the application account may not make);
// returns the rows, tab-separated.
QStringList rootSql(const QString& sql);

// A live session of the user, made on the private test server as a login makes one; its key is what the
// login record holds as user_uuid and every changing call sends as var_admin.
QString sessionFor(const QString& userUuid);

// A text as an SQL string literal for statements the tests write themselves (quotes and backslashes doubled).
QString sqlString(const QString& text);

// Types text into a widget with key events, also for text that is not plain ASCII.
void typeText(QWidget* w, const QString& text);

class StringGrid;
class DateEdit;

// Dates as users type them, and the day each means; a null date where the text is no date that exists.
struct TypedDate {
    const char* tag;
    QString typed;
    QDate date;
};
const QList<TypedDate>& typedDates();
// The test data columns typed (QString), date (QDate) and clickIn (bool): every typed date, once after
// selecting all and once after a click into the edit.
void addTypedDateRows();
// Types into a shown date edit as a user does: the whole text selected with Ctrl+A, or a mouse click into
// it; then one key event per character into the focused widget.
void typeDate(DateEdit* e, const QString& text, bool clickIn);

// Clicks cell (c, r) of a shown grid with the mouse, as a user does (r counted with the header row).
void clickCell(StringGrid* g, int c, int r);
// The one grid row shown selected (counted with the header row); -1 when none or more than one is.
int highlightedRow(const StringGrid* g);

// Whether the label shows its whole text in the space it has, wrapping where it may: empty when it does, else
// what is cut ("<text>: needs WxH, has WxH").
QString cutText(const class QLabel* label);

// Fails the current test if the seams recorded problems.
#define CHECK_NO_PROBLEMS(seams) QVERIFY2((seams).problems.isEmpty(), qPrintable((seams).problems.join("; ")))

class QDialog;
class QLineEdit;

// The object name of the window's focus widget; empty when none.
QString focusName(QWidget* window);
// The line edit of that object name in the dialog, or null.
QLineEdit* editNamed(QDialog* d, const char* name);
// The captions in the label column of the widget's form, top to bottom ("" for a row without one).
QStringList formLabels(QWidget* d);
// The first grid row (counted with the header row) whose cell in column `col` is `text`, or -1.
int rowWith(StringGrid* g, int col, const QString& text);
// The column captioned so in the header row, or -1.
int colOf(StringGrid* g, const QString& caption);

// Every column a document list procedure returns, whatever the kind.
extern const QStringList kDocumentListColumns;
// `n` result rows for a fake answer with these columns; each cell reads "<column>-<row>" (rows from 1).
QList<QStringList> fixtureRows(const QStringList& columns, int n);
