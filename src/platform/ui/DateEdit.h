#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace ui {

// A date editor that may be empty: typed through a "dd/mm/yyyy" mask, with a calendar that
// its calendar button, F4 or Alt+Down drops down. Leaving it with a text that is no date puts back
// the last date it held (or nothing), so date() is always either a valid date or null.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Null when empty.
    QDate date() const;
    // A null or invalid date empties the editor.
    void setDate(const QDate& date);
    bool isEmpty() const { return !date().isValid(); }

    // The calendar drop-down; shown when asked for by the keyboard.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }
    // The button at the editor's right end that drops the calendar down.
    QAction* calendarButton() const { return calendarButton_; }

Q_SIGNALS:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate parsed() const;
    void commit();

    QDate last_;
    QCalendarWidget* calendar_ = nullptr; // a child: made on first use
    QAction* calendarButton_ = nullptr;
};

} // namespace ui
