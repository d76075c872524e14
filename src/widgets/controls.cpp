#include "widgets/controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "widgets/seams.h"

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

void starMask(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

namespace {

// What the user can change in a dialog, as text, in a fixed order.
QStringList inputState(const QDialog* d) {
    QStringList s;
    for (const QWidget* w : d->findChildren<QWidget*>()) {
        if (w->window() != d) continue;  // a calendar popup's own widgets are no input
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // the edit inside a number or date box is read through its box
            if (!qobject_cast<const QAbstractSpinBox*>(e->parentWidget()) &&
                !qobject_cast<const QComboBox*>(e->parentWidget()))
                s << e->text();
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            s << p->toPlainText();
        } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
            s << t->toPlainText();
        } else if (auto* b = qobject_cast<const QAbstractSpinBox*>(w)) {
            s << b->text();
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            s << c->currentText();
        } else if (auto* k = qobject_cast<const QCheckBox*>(w)) {
            s << QString::number(k->checkState());
        } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
            s << QString::number(r->isChecked());
        } else if (auto* l = qobject_cast<const QLabel*>(w)) {
            s << l->text();  // a pick from a lookup lands on a label
        }
    }
    return s;
}

class EscapeGuard : public QObject {
public:
    explicit EscapeGuard(QDialog* d) : QObject(d), dialog_(d) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != dialog_) return false;
        if (e->type() == QEvent::Show) {
            shown_ = inputState(dialog_);
            taken_ = true;
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && taken_ &&
                inputState(dialog_) != shown_ && !msg::confirm(kDiscardQuestion))
                return true;  // kept open, input in place
        }
        return false;
    }

private:
    QDialog* dialog_;
    QStringList shown_;
    bool taken_ = false;
};

class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || k->isAutoRepeat()) return false;
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))) return false;
        if (!b->hasFocus() || !b->isEnabled() || !b->isVisible()) return false;
        b->click();
        return true;
    }
};

}  // namespace

void guardEscape(QDialog* dialog) {
    dialog->installEventFilter(new EscapeGuard(dialog));
}

void pressFocusedButtonsOnEnter() {
    static EnterPresses* installed = nullptr;
    if (installed || !qApp) return;
    installed = new EnterPresses(qApp);
    qApp->installEventFilter(installed);
}
