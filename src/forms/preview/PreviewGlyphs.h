#pragma once

#include <QIcon>

// The preview window's button pictures, drawn in code so that they look the same on every
// desktop theme.
enum class PageGlyph { First, Prior, Next, Last };

QIcon previewCloseGlyph(); // a door with an arrow leaving it
QIcon previewPrintGlyph(); // a printer with a sheet
QIcon previewPageGlyph(PageGlyph glyph);

enum class ViewGlyph { ZoomOut, ZoomIn, TwoPages };

QIcon previewExportGlyph(); // a sheet with an arrow leaving it
QIcon previewFindGlyph();   // a magnifying glass over a line of text
QIcon previewPanelGlyph();  // a window with a side bar of small pages
QIcon previewViewGlyph(ViewGlyph glyph);
