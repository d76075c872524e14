#pragma once
#include <QString>

class QPushButton;
class QWidget;

// A button of the screens' button bars and dialogs: named, never pressed by Enter in an edit, and of a fixed
// width when `width` is given.
QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width = 0);
