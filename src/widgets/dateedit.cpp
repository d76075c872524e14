/*
 * Reads dates typed in the Indonesian order and runs the edit-plus-button widget. parse is the
 * only reader of the text: date() calls it on every read, and the editingFinished handler calls it
 * to rewrite an understood text as dd/MM/yyyy. showCalendar uses date() to choose the day the
 * calendar opens on. The popup calendar is made on first use and writes back through setDate. An
 * event filter on the inner line edit handles select-on-click and the F4 and Alt+Down keys, and
 * the free helpers size a named edit and report one that holds no valid date.
 */
#include "widgets/dateedit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {
const QString kShown = QStringLiteral("dd/MM/yyyy");

// A month typed as a word: its Indonesian name or the first three letters of it ("Agt" and "Ags" for
// Agustus too, as they are written here).
int monthOfWord(const QString& word) {
    const QLocale id = DateEdit::indonesian();
    const QString w = word.toLower();
    for (int m = 1; m <= 12; ++m) {
        const QString name = id.monthName(m, QLocale::LongFormat).toLower();
        // A word of three or more letters matches the month whose lowered name starts with it, so
        // "Mar" and "maret" both give 3; a shorter word matches only a whole name.
        if (w == name || (w.size() >= 3 && name.startsWith(w))) return m;
    }
    // Checked after the loop because neither "agt" nor "ags" is a prefix of the long name, so the
    // loop cannot find them.
    if (w == QLatin1String("agt") || w == QLatin1String("ags")) return 8;
    return 0;
}

int yearOf(const QString& digits) {
    // Two digits always land in 2000 to 2099: "24" gives 2024 and "99" gives 2099.
    if (digits.size() == 2) return 2000 + digits.toInt();
    if (digits.size() == 4) return digits.toInt();
    return 0;
}
}  // namespace

std::optional<QDate> DateEdit::parse(const QString& text) {
    const QString t = text.trimmed();
    int d = 0, m = 0, y = 0;
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
    // All digits means fixed positions: "150324" gives day 15, month 3 and year 2024, while seven
    // digits such as "1532024" are refused.
    if (kDigits.match(t).hasMatch()) {
        // Without separators: ddmmyyyy or ddmmyy.
        if (t.size() != 8 && t.size() != 6) return std::nullopt;
        d = t.left(2).toInt();
        m = t.mid(2, 2).toInt();
        y = yearOf(t.mid(4));
    } else {
        // Day, month and year are split by runs of blanks, slashes, dots, commas or hyphens. The
        // month is 1 to 2 digits or a 3 to 9 letter word, and the year has exactly 2 or 4 digits;
        // "15-3-24" gives 15, 3, 2024.
        static const QRegularExpression kParts(
            QStringLiteral("^([0-9]{1,2})[\\s/.,-]+([0-9]{1,2}|[A-Za-z]{3,9})[\\s/.,-]+([0-9]{2}|[0-9]{4})$"));
        const QRegularExpressionMatch p = kParts.match(t);
        if (!p.hasMatch()) return std::nullopt;
        d = p.captured(1).toInt();
        const QString month = p.captured(2);
        m = month.front().isDigit() ? month.toInt() : monthOfWord(month);
        y = yearOf(p.captured(3));
    }
    // Impossible days are refused, not rolled over: "31/02/2024" fails isValid. A month word that
    // matched nothing arrives here as 0 and fails too, and a four-digit year such as "0999" fails
    // the range check.
    if (y < 1000 || y > 9999 || !QDate::isValid(y, m, d)) return std::nullopt;
    return QDate(y, m, d);
}

DateEdit::DateEdit(QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(24);  // "30 September 2024" and room to spare
    edit_->installEventFilter(this);
    h->addWidget(edit_, 1);
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setFixedWidth(18);
    h->addWidget(button_);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    setLocale(indonesian());
    setDate(clock_seam::now().date());  // today until set otherwise
    connect(button_, &QToolButton::clicked, this, &DateEdit::showCalendar);
    // A date understood is shown back the one way, so the user sees which day was taken.
    connect(edit_, &QLineEdit::editingFinished, this, [this] {
        // A text parse does not understand stays as typed, so date() returns a null date and the
        // operation reading it can refuse it.
        if (const auto d = parse(edit_->text())) edit_->setText(d->toString(kShown));
    });
}

QDate DateEdit::date() const {
    return parse(edit_->text()).value_or(QDate());
}

void DateEdit::setDate(const QDate& date) {
    edit_->setText(date.isValid() ? date.toString(kShown) : QString());
}

QString DateEdit::text() const {
    return edit_->text();
}

void DateEdit::showCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(QStringLiteral("calendar"));
        calendar_->setLocale(indonesian());
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setGridVisible(true);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto pick = [this](const QDate& d) {
            setDate(d);
            calendar_->hide();
            edit_->setFocus();
        };
        connect(calendar_, &QCalendarWidget::clicked, this, pick);
        connect(calendar_, &QCalendarWidget::activated, this, pick);
    }
    const QDate d = date();
    // Opens on the typed date, or on today when the text holds no valid date.
    calendar_->setSelectedDate(d.isValid() ? d : clock_seam::now().date());
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    // A click that brings the focus in selects the whole date, so what is typed next replaces it; a further
    // click places the cursor for a correction.
    if (watched == edit_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        selectOnRelease_ = true;
    // Only the first release after a mouse focus-in acts, and a drag that already selected text
    // keeps its selection.
    if (watched == edit_ && event->type() == QEvent::MouseButtonRelease && selectOnRelease_) {
        selectOnRelease_ = false;
        if (!edit_->hasSelectedText()) edit_->selectAll();
    }
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from reaching the line edit.
        if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
            showCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

DateEdit* dateEdit(const QString& name, QWidget* parent) {
    auto* e = new DateEdit(parent);
    e->setObjectName(name);
    // Room for "00/00/0000" in the edit's font, its frame and margins, and the drop-down button.
    const QFontMetrics fm(e->lineEdit()->font());
    const int text = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * fm.horizontalAdvance(u'0');
    const int frame = 2 * e->lineEdit()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    // Example: with 7 px digits and 3 px slashes the date measures 62 and the two extra zeros 14,
    // giving 76; a frame width of 1 adds 6 and the fixed 18 px button gives 100. Very small fonts
    // still get 70.
    e->setFixedWidth(std::max(70, text + frame + e->calendarButton()->width()));
    return e;
}

QString invalidDateText(const QString& field) {
    return field + QStringLiteral(" tidak valid! Isikan tanggal yang ada, urut hari/bulan/tahun, misalnya 31/12/2024.");
}

bool checkDate(DateEdit* edit, const QString& field, msg::Kind kind) {
    if (edit->date().isValid()) return true;
    const QString text = invalidDateText(field);
    switch (kind) {
        case msg::Kind::Information:
            msg::information(text);
            break;
        case msg::Kind::Error:
            msg::error(text);
            break;
        // Warning and any other kind land here.
        default:
            msg::warning(text);
            break;
    }
    edit->setFocus();
    return false;
}
