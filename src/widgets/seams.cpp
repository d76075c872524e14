/*
 * Routes the program's contact with the desktop through replaceable seams: message boxes, modal
 * dialog runs, the desktop's size, the current time, the shell's open verb, the save-file dialog
 * and the wait cursor. Each namespace holds one file-level handler or override; while one is set
 * it answers instead of the real Qt call, and setting an empty one restores Qt's behaviour. Each
 * setter replaces whatever was set before. showWaitCursorWhenBusy ties the wait cursor to the busy
 * hook's waiting and not-waiting calls.
 */
#include "widgets/seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <cmath>

#include "server/busy.h"

namespace msg {
namespace {
Handler g_handler;

// A set handler sees every kind and its answer is returned as is; the non-confirmation wrappers
// ignore it.
bool show(Kind kind, const QString& text) {
    if (g_handler) return g_handler(kind, text);
    QString shown = text;
    // CRLF is replaced first, so "a\r\nb" gets one line break, not two; lone CRs are then turned
    // into line breaks too.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // The active window may be null, which gives an unparented box.
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
        case Kind::Warning:
            QMessageBox::warning(parent, QStringLiteral("Warning"), shown);
            return true;
        case Kind::Information:
            QMessageBox::information(parent, QStringLiteral("Information"), shown);
            return true;
        case Kind::Error:
            QMessageBox::critical(parent, QStringLiteral("Error"), shown);
            return true;
        case Kind::Confirmation:
            return QMessageBox::question(parent, QStringLiteral("Confirm"), shown, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
    }
    // Reached only for a value outside the four kinds.
    return false;
}
}  // namespace

void warning(const QString& text) {
    show(Kind::Warning, text);
}
void information(const QString& text) {
    show(Kind::Information, text);
}
void error(const QString& text) {
    show(Kind::Error, text);
}
bool confirm(const QString& text) {
    return show(Kind::Confirmation, text);
}
void setHandler(Handler handler) {
    g_handler = std::move(handler);
}
}  // namespace msg

namespace modal {
namespace {
Handler g_handler;
}
// The handler's return stands for the dialog's result code.
int exec(QDialog* dialog) {
    if (g_handler) return g_handler(dialog);
    return dialog->exec();
}
void setHandler(Handler handler) {
    g_handler = std::move(handler);
}
}  // namespace modal

namespace desktop {
namespace {
std::optional<QRect> g_override;
}
QRect geometry() {
    if (g_override) return *g_override;
    // Available geometry leaves out the screen's task bars; the fixed 1024 by 768 is used only
    // when there is no primary screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}
void setOverride(std::optional<QRect> rect) {
    g_override = rect;
}
// Uses the frame size, so the window's title bar and borders count. A 1366 by 728 desktop at the
// origin and an 800 by 600 frame give (283, 64).
void centre(QWidget* w) {
    const QRect d = geometry();
    const QSize size = w->frameGeometry().size();
    w->move(d.x() + (d.width() - size.width()) / 2, d.y() + (d.height() - size.height()) / 2);
}
int scaled(int extent, double fraction) {
    // The fractions are decimals with a few places; in binary 0.7 is a little less than 0.7, so 1365 x 0.7
    // would come out as 955.4999... and round down. Work in ten-thousandths instead, exactly.
    const qint64 tenThousandths = std::llround(fraction * 10000.0);
    const qint64 product = qint64(extent) * tenThousandths;
    qint64 whole = product / 10000;
    const qint64 rest = product % 10000;
    // A rest over half rounds up; exactly half rounds to the even neighbour. 1365 and 0.7: 7000
    // ten-thousandths, product 9555000, whole 955, rest 5000, and 955 is odd, so 956.
    if (rest * 2 > 10000 || (rest * 2 == 10000 && whole % 2 != 0)) ++whole;
    return int(whole);
}
}  // namespace desktop

namespace clock_seam {
namespace {
std::optional<QDateTime> g_now;
}
QDateTime now() {
    return g_now ? *g_now : QDateTime::currentDateTime();
}
void setOverride(std::optional<QDateTime> now) {
    g_now = std::move(now);
}
}  // namespace clock_seam

namespace shell {
namespace {
Handler g_handler;
}
bool open(const QString& path) {
    if (g_handler) return g_handler(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
void setHandler(Handler handler) {
    g_handler = std::move(handler);
}
}  // namespace shell

namespace save_dialog {
namespace {
Handler g_handler;
}
QString ask(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter) {
    if (g_handler) return g_handler(caption, suggestedName, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
}
void setHandler(Handler handler) {
    g_handler = std::move(handler);
}
}  // namespace save_dialog

// The cursor is changed only under a QApplication; shown_ records it so the destructor restores
// only what this object set.
WaitCursor::WaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }
}

WaitCursor::~WaitCursor() {
    if (shown_) QApplication::restoreOverrideCursor();
}

void showWaitCursorWhenBusy() {
    busy::setHook([](bool waiting) {
        // One cursor for all waits. emplace on a live cursor first destroys it, so repeated
        // waiting calls leave exactly one override in place, and false removes it.
        static std::optional<WaitCursor> cursor;
        if (waiting) {
            cursor.emplace();
        } else {
            cursor.reset();
        }
    });
}
