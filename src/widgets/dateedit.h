#pragma once
#include <QDate>
#include <QLocale>
#include <QWidget>
#include <optional>

#include "widgets/seams.h"

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// A date edit with a drop-down calendar. It takes a date typed in the Indonesian order, day, month, year,
// with or without separators ("15/03/2024", "15-3-24", "15.03.2024", "15032024", "150324", "15 Maret 2024"),
// whatever was selected or wherever the user clicked in; its calendar speaks Indonesian. The text stays as
// typed until it is read, so a date that does not exist is refused by the operation that reads it, never
// swapped silently for another; a date it understood is shown back as dd/MM/yyyy when the focus leaves.
class DateEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate)
public:
    // Starts on today's date.
    explicit DateEdit(QWidget* parent = nullptr);

    // The date typed; a null date when the text is no date that exists.
    QDate date() const;
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& dateTime) { setDate(dateTime.date()); }
    QString text() const;
    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* calendarButton() const { return button_; }
    // The drop-down calendar, made when first shown.
    QCalendarWidget* calendar() const { return calendar_; }
    void showCalendar();

    // A typed text read as a date in the Indonesian order; nothing when it is no date from 1000 to 9999.
    static std::optional<QDate> parse(const QString& text);
    static QLocale indonesian() { return QLocale(QLocale::Indonesian, QLocale::Indonesia); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    QCalendarWidget* calendar_ = nullptr;
    bool selectOnRelease_ = false;
};

// A date edit named and sized for the screens: at least 70 pixels wide, and wide enough to show a whole date.
DateEdit* dateEdit(const QString& name, QWidget* parent);

// Whether the edit holds a date that exists; if not, shows `kind`'s message naming the field, puts the focus
// into the edit and answers false.
bool checkDate(DateEdit* edit, const QString& field, msg::Kind kind);
// The message of a date edit holding no date: "<field> tidak valid! ...".
QString invalidDateText(const QString& field);
