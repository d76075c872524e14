#pragma once
#include <QString>

class QDateEdit;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// A button of the screens' button bars and dialogs: named, never pressed by Enter in an edit, and of a fixed
// width when `width` is given.
QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width = 0);

// A date edit with a drop-down calendar showing dd/MM/yyyy: 70 pixels wide as laid out, or wider where the
// platform's date edit needs more to show the whole date.
QDateEdit* dateEdit(const QString& name, QWidget* parent);

// A password edit: each character shown as "*", whatever the platform's own mask character.
void starMask(QLineEdit* edit);

// Esc in an input dialog: with input changed since the dialog was shown (typed text, a number, a date, a
// choice, a pick written to a label), Esc first asks kDiscardQuestion and closes only on Yes; with nothing
// changed it closes at once, as before.
void guardEscape(QDialog* dialog);
inline const QString kDiscardQuestion =
    QStringLiteral("Data yang sudah diisi belum disimpan. Tutup tanpa menyimpan?");

// Enter or Return on a focused push button or tool button presses it, as Space does; Enter in an edit still
// presses nothing. Installed once on the application, by the main window.
void pressFocusedButtonsOnEnter();
