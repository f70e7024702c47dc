#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

// The look the preview's tool bar and status strip share.
namespace preview {

inline const QColor kToolBarNavy(0x00, 0x00, 0x80);

// "MS Sans Serif" is not on Linux; Liberation Sans has the same metrics as the Arial the
// reports use and reads well at the small pixel sizes of the original layout.
QFont toolBarFont(int pixelSize, bool bold = false);

void paintText(QWidget& widget, const QColor& colour);

// A speed button of the tool bar: flat, picture above the caption, bold navy caption, at
// `left` in the tool bar.
QToolButton* toolBarButton(QWidget* parent, const QString& name, const QString& caption,
                           const QString& hint, const QIcon& glyph, int left);

} // namespace preview
