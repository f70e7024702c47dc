#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace forms {

// The look the suite's windows were designed with: "MS Sans Serif" 8 pt (11-pixel character
// height), which maps to the metric-compatible Liberation Sans here, on the button face grey.
QFont sansSerifFont(int pixelSize = 11, bool bold = false);

inline const QColor buttonFaceColour{0xF0, 0xF0, 0xF0};
inline const QColor navyColour{0x00, 0x00, 0x80};

// Sets the background a widget paints (panels are filled, not left to the style).
void fillBackground(QWidget* widget, const QColor& colour);
// Sets the colour of the widget's own text (labels and buttons inherit it).
void setTextColour(QWidget* widget, const QColor& colour);

} // namespace forms
