#include "widgets/controls.h"

#include <QDateEdit>
#include <QPushButton>
#include <algorithm>

QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);  // Enter in an edit never presses a button
    if (width > 0) b->setFixedWidth(width);
    return b;
}

QDateEdit* dateEdit(const QString& name, QWidget* parent) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setFixedWidth(std::max(70, e->sizeHint().width()));
    return e;
}
