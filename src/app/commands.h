#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class PageScreen;
class QWidget;

// The ribbon commands that open screens, one row each, and the one routine that launches them.
namespace commands {

// Creates a new screen, owned by `parent`.
using Factory = std::function<QDialog*(QWidget* parent)>;

// The factory of a screen class.
template <class T>
QDialog* screen(QWidget* parent) {
    return new T(parent);
}

// Where a command sits on the ribbon: its pane, and the pictures of its ribbon button (in the main window's
// 32 x 32 list) and of its action (in the 16 x 16 list). Commands of one pane follow each other in the table;
// a separator stands between two groups of one pane.
struct Group {
    QString pane;
    int ribbonImage = 0;
    int actionImage = 0;
};
namespace group {
inline const Group TransaksiMasuk{QStringLiteral("Transaksi"), 7, 0};
inline const Group TransaksiKeluar{QStringLiteral("Transaksi"), 8, 1};
inline const Group Master{QStringLiteral("Master"), 9, 2};
inline const Group Setting{QStringLiteral("Setting"), 4, 3};
inline const Group Laporan{QStringLiteral("Laporan"), 11, 5};
}  // namespace group

enum class Opens {
    Page,    // a PageScreen: sized from the desktop, titled on its page, starting values, filter
    Dialog,  // a fixed-size dialog: only its window caption is set before it is centred and shown
};

struct Command {
    QString action = {};   // the action of the main window's action list
    QString caption = {};  // the action's and the ribbon button's caption
    Group group = {};
    int ribbonImage = -1;      // the button's own picture; -1 for the group's
    QString screenClass = {};  // the class the command creates (from its type: see `opens`)
    Opens opens = Opens::Page;
    double width = 0;  // fractions of the desktop
    double height = 0;
    QString pageCaption = {};    // Page: the title shown on page 0
    QString startDate = {};      // Page: the document lists' start date as text; empty for the other lists
    bool filter = true;          // Page: run the screen's filter before showing it
    QString windowCaption = {};  // Dialog: its window caption
    // Empty while the screen does not exist yet: the command then does nothing visible.
    Factory create = nullptr;
};

// A command row that opens screen class T: the class name and the factory come from the type.
template <class T>
Command opens(Command row) {
    row.screenClass = QString::fromLatin1(T::staticMetaObject.className());
    row.create = screen<T>;
    return row;
}

// Every screen command, in ribbon order.
const std::vector<Command>& table();
// The row of an action, or nullptr.
const Command* find(const QString& action);

// Replaces the factory of an action's row and gives back the one it had (tests plug in their own screens).
Factory setFactory(const QString& action, Factory create);

// The desktop extent times a fraction, to the nearest pixel; a half goes to the even neighbour.
int scaled(int extent, double fraction);

// Runs the command: creates a fresh screen, prepares it as its row says, shows it modally and destroys it
// when it closes. False when the row has no screen yet (nothing was shown).
// `prepare`, when given, runs on the new page screen after its starting values; the screen's filter then runs
// (also on a screen that does not filter on its own opening).
using Prepare = std::function<void(::PageScreen*)>;
bool launch(const Command& command, QWidget* parent, const Prepare& prepare = {});
bool launch(const QString& action, QWidget* parent);
// The same, giving the screen's modal result (QDialog::Accepted or Rejected); kNotShown when nothing was shown.
inline constexpr int kNotShown = -1;
int exec(const QString& action, QWidget* parent);
// The command that opens screen class `screenClass`, or nullptr.
const Command* findScreen(const QString& screenClass);

}  // namespace commands
