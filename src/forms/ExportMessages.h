#pragma once

#include "app/MessageBox.h"

#include <QString>
#include <initializer_list>

class QWidget;

// The exports' message boxes. Their texts carry Windows line breaks (CR LF), shown here as the
// line breaks they stand for.
app::MessageButton exportMessage(app::MessageIcon icon, const QString& text,
                                 std::initializer_list<app::MessageButton> buttons,
                                 QWidget* parent = nullptr);

// The same with a caption of its own instead of the standard title of the icon.
app::MessageButton exportMessage(app::MessageIcon icon, const QString& text, const QString& caption,
                                 std::initializer_list<app::MessageButton> buttons,
                                 QWidget* parent = nullptr);

// `path` ending in `.extension` (given without its dot): a name the user already typed with
// that extension, in any case, is kept as typed.
QString pathWithExtension(const QString& path, const QString& extension);

// Asks before a file is replaced; true when it may be written.
bool confirmOverwrite(const QString& path, QWidget* parent = nullptr);
