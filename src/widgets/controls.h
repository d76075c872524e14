#pragma once
#include <QString>

class QDateEdit;
class QPushButton;
class QWidget;

// A button of the screens' button bars and dialogs: named, never pressed by Enter in an edit, and of a fixed
// width when `width` is given.
QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width = 0);

// A date edit with a drop-down calendar showing dd/MM/yyyy: 70 pixels wide as laid out, or wider where the
// platform's date edit needs more to show the whole date.
QDateEdit* dateEdit(const QString& name, QWidget* parent);
