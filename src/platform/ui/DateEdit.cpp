/*
 * Lets a user type or pick a day and reports a change once it is settled. The masked text is the
 * source of the current value: reading the date parses it, while last_ holds what was last
 * accepted, to fall back on and to tell whether anything changed. Typing, setDate() and a calendar
 * pick all end in commit(), which accepts or restores the text. The calendar is made on first use
 * and then reused.
 */
#include "ui/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace ui {
namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// A small calendar page: a coloured top, two rings and a grid of days.
QIcon calendarIcon() {
    QPixmap page(16, 16);
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
    p.drawLine(4, 1, 4, 3);
    p.drawLine(11, 1, 11, 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            p.fillRect(3 + column * 3, 7 + row * 2, 2, 1, QColor(90, 90, 90));
    }
    return QIcon(page);
}

} // namespace

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    // QLineEdit withholds editingFinished while the mask lacks digits, so focusOutEvent() commits
    // as well; a second commit of the same date does nothing.
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::commit);
    // The mouse gets to the calendar too, not only the keys.
    calendarButton_ = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    calendarButton_->setObjectName(QStringLiteral("calendarButton"));
    calendarButton_->setToolTip(tr("Calendário (F4)"));
    connect(calendarButton_, &QAction::triggered, this, &DateEdit::showCalendar);
}

QDate DateEdit::parsed() const {
    return QDate::fromString(text(), dateFormat);
}

QDate DateEdit::date() const {
    return parsed();
}

void DateEdit::setDate(const QDate& date) {
    if (date.isValid())
        setText(date.toString(dateFormat));
    else
        clear();
    commit();
}

// Keeps what was typed when it is a date or nothing; anything else goes back to the last date.
void DateEdit::commit() {
    const QDate now = parsed();
    // With nothing typed the mask still leaves "//" in text(), so the slashes go before the test
    // for blank. "31/02/2024" is neither a date nor blank, so it is replaced.
    const bool blank = text().remove(QLatin1Char('/')).trimmed().isEmpty();
    if (!now.isValid() && !blank) {
        if (last_.isValid())
            setText(last_.toString(dateFormat));
        else
            clear();
        return;
    }
    // Two null dates compare equal, so clearing an empty editor emits nothing. last_ is stored
    // before the signal, so a slot that reaches commit() again finds no difference.
    if (now != last_) {
        last_ = now;
        Q_EMIT dateChanged(now);
    }
}

void DateEdit::showCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setGridVisible(true);
        connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& picked) {
            calendar_->hide();
            setDate(picked);
            setFocus();
        });
        // Makes a single click count as a pick, through the same handler as Enter or a double
        // click.
        connect(calendar_, &QCalendarWidget::clicked, calendar_, &QCalendarWidget::activated);
    }
    calendar_->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    commit();
}

} // namespace ui
