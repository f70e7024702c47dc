/*
 * Shows modal message boxes whose titles and button captions come from one replaceable pair of
 * functions shared by the whole process. showMessage translates the icon and the buttons to Qt's,
 * asks the current pair for the texts, runs the box and maps the clicked widget back to a button
 * value. The pair starts as the Portuguese one, and a reset brings that back.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace app {
namespace {

QString portugueseTitle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QStringLiteral("Aviso");
    case MessageIcon::Error:
        return QStringLiteral("Erro");
    case MessageIcon::Information:
        return QStringLiteral("Informação");
    case MessageIcon::Question:
        return QStringLiteral("Confirmação");
    }
    return {};
}

QString portugueseButton(MessageButton button) {
    switch (button) {
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Cancel:
        return QStringLiteral("Cancelar");
    case MessageButton::Yes:
        return QStringLiteral("&Sim");
    case MessageButton::No:
        return QStringLiteral("&Não");
    }
    return {};
}

// Built on first use, so a call made during static initialisation elsewhere still finds the
// Portuguese functions in place.
MessageTexts& current() {
    static MessageTexts texts{portugueseTitle, portugueseButton};
    return texts;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole qtRole(MessageButton button) {
    switch (button) {
    case MessageButton::Ok:
    case MessageButton::Yes:
        return QMessageBox::AcceptRole;
    case MessageButton::No:
        return QMessageBox::RejectRole;
    case MessageButton::Cancel:
        return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

// An empty function is replaced by the Portuguese one, because showMessage() calls both without a
// check and an empty std::function throws when called.
void setMessageTexts(MessageTexts texts) {
    if (!texts.title)
        texts.title = portugueseTitle;
    if (!texts.button)
        texts.button = portugueseButton;
    current() = std::move(texts);
}

const MessageTexts& messageTexts() {
    return current();
}

void resetMessageTexts() {
    current() = MessageTexts{portugueseTitle, portugueseButton};
}

MessageButton showMessage(MessageIcon icon, const QString& text,
                          std::initializer_list<MessageButton> buttons, QWidget* parent) {
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setIcon(qtIcon(icon));
    box.setWindowTitle(current().title(icon));
    box.setText(text);
    std::map<QAbstractButton*, MessageButton> map;
    // Ends as the last button of the list: for {Yes, No} Enter means Yes and Escape means No. An
    // empty list leaves it at Ok.
    MessageButton escape = MessageButton::Ok;
    for (MessageButton b : buttons) {
        QPushButton* pb = box.addButton(current().button(b), qtRole(b));
        map[pb] = b;
        escape = b;
        if (b == *buttons.begin())
            box.setDefaultButton(pb);
    }
    for (const auto& [widget, b] : map) {
        if (b == escape)
            box.setEscapeButton(widget);
    }
    box.exec();
    // The clicked button may be missing from the map, as when the list was empty and Qt added its
    // own OK button; the escape value is returned then.
    const auto it = map.find(box.clickedButton());
    return it == map.end() ? escape : it->second;
}

} // namespace app
