#include "widgets/controls.h"

#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cstdlib>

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
    setMaxLength(int(QString::number(std::max(std::abs(minimum), std::abs(maximum))).size()) + 3);
    setText(QStringLiteral("0"));
}

std::optional<qint64> IntegerBox::number() const {
    bool ok = false;
    const qint64 v = text().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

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
