#pragma once

#include <QIcon>

// The preview window's button pictures, drawn in code so that they look the same on every
// desktop theme.
enum class PageGlyph { First, Prior, Next, Last };

QIcon previewCloseGlyph(); // a door with an arrow leaving it
QIcon previewPrintGlyph(); // a printer with a sheet
QIcon previewPageGlyph(PageGlyph glyph);
