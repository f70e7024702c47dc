/*
 * Builds the tool bar's flat buttons and supplies the font and text colour that other preview
 * widgets can share with them.
 */
#include "forms/preview/ToolBarParts.h"

#include <QPalette>
#include <QToolButton>

namespace preview {

QFont toolBarFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void paintText(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    // Labels draw their text with WindowText and buttons with ButtonText; setting both lets one
    // function serve either, and the other roles stay as they were.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

QToolButton* toolBarButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& hint, const QIcon& glyph, int left) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A click must not take the focus from the page box, whose keys steer the viewer.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(toolBarFont(11, true));
    paintText(*button, kToolBarNavy);
    button->setGeometry(left, 2, 65, 50);
    return button;
}

} // namespace preview
