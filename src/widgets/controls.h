#pragma once
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <climits>
#include <optional>

#include "widgets/seams.h"

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// A button of the screens' button bars and dialogs: named, never pressed by Enter in an edit, and of a fixed
// width when `width` is given.
QPushButton* flatButton(const QString& name, const QString& caption, QWidget* parent, int width = 0);

// A whole-number box: right-aligned, digits (and a leading "-" where negatives are allowed) and nothing else.
// Its text is what the user typed, through every focus change: an emptied box stays empty and is read as
// having no number, never refilled with the number it held before.
class IntegerBox : public QLineEdit {
    Q_OBJECT
public:
    IntegerBox(qint64 minimum, qint64 maximum, QWidget* parent = nullptr);
    qint64 minimum() const { return min_; }
    qint64 maximum() const { return max_; }
    // The number typed; nothing when the box is empty or holds only a sign.
    std::optional<qint64> number() const;
    // The number typed, 0 without one.
    int value() const { return int(std::clamp<qint64>(number().value_or(0), INT_MIN, INT_MAX)); }
    void setValue(qint64 v) { setText(QString::number(v)); }
    // Whether the number typed lies between minimum and maximum; if not, shows `kind`'s message naming the
    // field, puts the focus in the box and answers false. An empty box passes: the caller has its own message.
    bool checkRange(const QString& field, msg::Kind kind);

private:
    qint64 min_, max_;
};

// Named and right-aligned, at least `width` wide and wide enough to show the largest number it accepts.
IntegerBox* integerBox(const QString& name, qint64 minimum, qint64 maximum, QWidget* parent, int width = 0);

// A number outside the range a field holds: "<field> di luar batas! Isikan angka dari <min> sampai <max>."
QString outOfRangeText(const QString& field, const QString& minimum, const QString& maximum);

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
