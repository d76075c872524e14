/*
 * Provides small building blocks for the screens: named buttons that Enter in an edit does not
 * press, a bounded whole-number edit with its range message and fitted width, a star password
 * mask, and two event filters. The Escape filter snapshots a dialog's user-editable state each
 * time the dialog is shown and compares it when Esc is pressed, to decide whether to ask before
 * the dialog closes. The Enter filter is installed once on the application and clicks focused push
 * and tool buttons.
 */
#include "widgets/controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "widgets/seams.h"

QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);  // Enter in an edit never presses a button
    if (width > 0) b->setFixedWidth(width);
    return b;
}

IntegerBox::IntegerBox(qint64 minimum, qint64 maximum, QWidget* parent)
    : QLineEdit(parent), min_(minimum), max_(maximum) {
    setAlignment(Qt::AlignRight);
    // Digits only (a sign where negatives are allowed); a number too long for the range is still taken, so
    // that the check of the save can name the field rather than keys being swallowed without a word.
    const QString pattern = minimum < 0 ? QStringLiteral("-?[0-9]*") : QStringLiteral("[0-9]*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    // Allows three characters beyond the digits of the larger bound. For example, the range
    // 0..9999 allows 7 characters, so 12345 can be typed and is then refused by checkRange with a
    // message naming the field.
    setMaxLength(int(QString::number(std::max(std::abs(minimum), std::abs(maximum))).size()) + 3);
    setText(QStringLiteral("0"));
}

// toLongLong fails on an empty text, on a lone "-" and on digits beyond the qint64 range. Each of
// these gives no number.
std::optional<qint64> IntegerBox::number() const {
    bool ok = false;
    const qint64 v = text().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// For example, with range 1..100, the text "150" and the field "Jumlah", it shows "Jumlah di luar
// batas! Isikan angka dari 1 sampai 100." and returns false. Error kind shows an error box; every
// other kind shows a warning.
bool IntegerBox::checkRange(const QString& field, msg::Kind kind) {
    const auto n = number();
    if (!n || (*n >= min_ && *n <= max_)) return true;
    const QString text = outOfRangeText(field, QString::number(min_), QString::number(max_));
    if (kind == msg::Kind::Error) {
        msg::error(text);
    } else {
        msg::warning(text);
    }
    setFocus();
    return false;
}

IntegerBox* integerBox(const QString& name, qint64 minimum, qint64 maximum, QWidget* parent, int width) {
    auto* e = new IntegerBox(minimum, maximum, parent);
    e->setObjectName(name);
    // The widest number it accepts, with the frame and the text margins around it.
    const QString widest = QString::number(minimum < 0 ? -std::max(-minimum, maximum) : maximum);
    const QFontMetrics fm(e->font());
    QStyleOptionFrame opt;
    opt.initFrom(e);
    const QMargins m = e->textMargins();
    // One extra digit width and 4 pixels of slack go on top of the text and margins, and the style
    // then adds its frame. The final width is the larger of this and the requested width.
    const QSize need = e->style()->sizeFromContents(
        QStyle::CT_LineEdit, &opt,
        QSize(fm.horizontalAdvance(widest) + fm.horizontalAdvance(u'0') + m.left() + m.right() + 4, fm.height()), e);
    e->setFixedWidth(std::max(width, need.width()));
    return e;
}

QString outOfRangeText(const QString& field, const QString& minimum, const QString& maximum) {
    return field + QStringLiteral(" di luar batas! Isikan angka dari ") + minimum + QStringLiteral(" sampai ") +
           maximum + QStringLiteral(".");
}

void starMask(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

namespace {

// What the user can change in a dialog, as text, in a fixed order.
QStringList inputState(const QDialog* d) {
    QStringList s;
    // findChildren returns the same order each time for an unchanged widget tree, so two snapshots
    // of one dialog compare item by item.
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
            // The check state as a number: 0 unchecked, 1 partly checked, 2 checked.
            s << QString::number(k->checkState());
        } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
            s << QString::number(r->isChecked());
        } else if (auto* l = qobject_cast<const QLabel*>(w)) {
            s << l->text();  // a pick from a lookup lands on a label
        }
    }
    return s;
}

// The filter sits on the dialog itself and ignores events for any other object. Until the first
// Show, Esc passes straight through. Each Show retakes the snapshot, so a dialog shown again
// compares against its latest showing.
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
            // Only an Esc with no modifiers is guarded. Returning true consumes the key, so the
            // dialog never sees it and does not close.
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
    // The filter sees every object's events because it is installed on the application, so the
    // watched object is checked. Keypad Enter counts, because only the keypad modifier is masked
    // out. Other modifiers and auto-repeat are ignored. Consuming the key keeps it from also
    // reaching the dialog's default-button handling.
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

// The guard is parented to the dialog, so it is deleted with the dialog.
void guardEscape(QDialog* dialog) {
    dialog->installEventFilter(new EscapeGuard(dialog));
}

void pressFocusedButtonsOnEnter() {
    // The static pointer makes later calls do nothing. Without a QApplication, nothing is
    // installed and a later call can still install. The filter is parented to qApp and lives as
    // long as it.
    static EnterPresses* installed = nullptr;
    if (installed || !qApp) return;
    installed = new EnterPresses(qApp);
    qApp->installEventFilter(installed);
}
