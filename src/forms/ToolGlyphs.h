#pragma once

#include <QPixmap>

namespace forms {

// The small pictures of the tool strips' buttons, drawn in code (12 x 12).
enum class ToolGlyph { Exit, Preview, Print, Export, Send, Find, Details, Chart };

QPixmap toolGlyph(ToolGlyph which);

} // namespace forms
