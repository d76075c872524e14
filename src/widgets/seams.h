#pragma once
#include <QDateTime>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Message dialogs: the only way a screen shows a message box.
namespace msg {
enum class Kind { Warning, Information, Error, Confirmation };
void warning(const QString& text);
void information(const QString& text);
void error(const QString& text);
// Yes and No; true for Yes.
bool confirm(const QString& text);
// Tests replace the dialogs: the handler sees every message and answers confirmations.
using Handler = std::function<bool(Kind, const QString&)>;
void setHandler(Handler handler);
}  // namespace msg

// Every modal showing of a screen goes through here.
namespace modal {
int exec(QDialog* dialog);
using Handler = std::function<int(QDialog*)>;
void setHandler(Handler handler);
}  // namespace modal

// The desktop's size, for sizing and centring screens.
namespace desktop {
QRect geometry();
void setOverride(std::optional<QRect> rect);
// Centres the widget's frame on the desktop.
void centre(QWidget* w);
// Rounded to the nearest integer, a half to the even neighbour.
int scaled(int extent, double fraction);
}  // namespace desktop

// Today's date and time.
namespace clock_seam {
QDateTime now();
void setOverride(std::optional<QDateTime> now);
}  // namespace clock_seam

// The desktop shell's "open" verb.
namespace shell {
bool open(const QString& path);
using Handler = std::function<bool(const QString&)>;
void setHandler(Handler handler);
}  // namespace shell

// The save-file dialog: the path chosen for a new file, empty when the user cancelled.
namespace save_dialog {
QString ask(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter);
using Handler = std::function<QString(const QString& caption, const QString& suggestedName, const QString& filter)>;
void setHandler(Handler handler);
}  // namespace save_dialog

// Shows the wait cursor for as long as it lives (in a program with a GUI).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_ = false;
};

// Shows the wait cursor whenever the data path waits on the server.
void showWaitCursorWhenBusy();

// The most recently created screen of a class: edit dialogs reach their list, lookups their caller.
// The base registers itself while the screen is still being built and converts to the screen's type only when
// asked, once the screen is whole; it unregisters when the screen is destroyed.
template <class T>
class CurrentInstance {
public:
    CurrentInstance() { current() = this; }
    ~CurrentInstance() {
        if (current() == this) current() = nullptr;
    }
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;
    static T* instance() { return current() ? static_cast<T*>(current()) : nullptr; }

private:
    static CurrentInstance*& current() {
        static CurrentInstance* p = nullptr;
        return p;
    }
};
