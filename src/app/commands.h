#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The ribbon commands that open screens, one row each, and the one routine that launches them.
namespace commands {

// Creates a new screen, owned by `parent`.
using Factory = std::function<QDialog*(QWidget* parent)>;

// The factory of a screen class: `.create = screen<TfmUnit>`.
template <class T>
QDialog* screen(QWidget* parent) {
    return new T(parent);
}

enum class Opens {
    Page,    // a PageScreen: sized from the desktop, titled on its page, starting values, filter
    Dialog,  // a fixed-size dialog: only its window caption is set before it is centred and shown
};

struct Command {
    QString action = {};       // the action of the main window's action list
    QString caption = {};      // the action's and the ribbon button's caption
    QString screenClass = {};  // the class the command creates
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
bool launch(const Command& command, QWidget* parent);
bool launch(const QString& action, QWidget* parent);

}  // namespace commands
