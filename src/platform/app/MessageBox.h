#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace app {

enum class MessageIcon { Warning, Error, Information, Question };
enum class MessageButton { Ok, Cancel, Yes, No };

// Texts of the message boxes' title bars and buttons. The library's own texts are Portuguese;
// a localization component may install others.
struct MessageTexts {
    std::function<QString(MessageIcon)> title;
    std::function<QString(MessageButton)> button;
};

void setMessageTexts(MessageTexts texts);
const MessageTexts& messageTexts();
void resetMessageTexts();

// A modal message box with the icon and the buttons asked for; returns the button pressed
// (closing the box counts as the last button given).
MessageButton showMessage(MessageIcon icon, const QString& text,
                          std::initializer_list<MessageButton> buttons, QWidget* parent = nullptr);

} // namespace app
