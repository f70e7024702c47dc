/*
 * Asks and informs the user during an export and settles the name of the file to write. The first
 * exportMessage leaves the box to app::showMessage, while the second builds its own QMessageBox to
 * carry a caption and translates the clicked button back into the application's answer.
 * confirmOverwrite asks its question through the first one.
 */
#include "forms/ExportMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace {

QString shownText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon qtIcon(app::MessageIcon icon) {
    switch (icon) {
    case app::MessageIcon::Warning:
        return QMessageBox::Warning;
    case app::MessageIcon::Error:
        return QMessageBox::Critical;
    case app::MessageIcon::Information:
        return QMessageBox::Information;
    case app::MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration; with no default case, a compiler can warn
    // about an icon added later.
    return QMessageBox::NoIcon;
}

} // namespace

app::MessageButton exportMessage(app::MessageIcon icon, const QString& text,
                                 std::initializer_list<app::MessageButton> buttons,
                                 QWidget* parent) {
    return app::showMessage(icon, shownText(text), buttons, parent);
}

app::MessageButton exportMessage(app::MessageIcon icon, const QString& text, const QString& caption,
                                 std::initializer_list<app::MessageButton> buttons,
                                 QWidget* parent) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setIcon(qtIcon(icon));
    box.setWindowTitle(caption);
    box.setText(shownText(text));
    std::map<QAbstractButton*, app::MessageButton> answers;
    QPushButton* last = nullptr;
    for (const app::MessageButton button : buttons) {
        const bool accepts = button == app::MessageButton::Ok || button == app::MessageButton::Yes;
        last = box.addButton(app::messageTexts().button(button),
                             accepts ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        // Qt reports the click as a button pointer, so the map keeps the answer that belongs to
        // each one.
        answers[last] = button;
        if (button == *buttons.begin())
            box.setDefaultButton(last);
    }
    // The order of the list matters: with {Yes, No}, Enter presses Yes, the first, and Esc or the
    // close box gives No, the last.
    box.setEscapeButton(last);
    box.exec();
    const auto it = answers.find(box.clickedButton());
    // The list must not be empty: `last` would be null and at() would throw std::out_of_range.
    return it != answers.end() ? it->second : answers.at(last);
}

QString pathWithExtension(const QString& path, const QString& extension) {
    // For the extension "pdf", "a.PDF" stays as it is and "a.txt" becomes "a.txt.pdf": a different
    // extension is kept, not replaced.
    const QString suffix = QLatin1Char('.') + extension;
    if (path.endsWith(suffix, Qt::CaseInsensitive))
        return path;
    return path + suffix;
}

bool confirmOverwrite(const QString& path, QWidget* parent) {
    if (!QFileInfo::exists(path))
        return true;
    return exportMessage(app::MessageIcon::Warning,
                         QCoreApplication::translate("Export",
                                                     "O Arquivo informado já existe. \r\nDeseja "
                                                     "sobrescrever o arquivo existente?"),
                         {app::MessageButton::Yes, app::MessageButton::No},
                         parent) == app::MessageButton::Yes;
}
