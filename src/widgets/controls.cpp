#include "widgets/controls.h"

#include <QPushButton>

QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);  // Enter in an edit never presses a button
    if (width > 0) b->setFixedWidth(width);
    return b;
}
