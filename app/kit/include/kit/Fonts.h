#pragma once

#include <QFont>

namespace dotforge {

// The windows are laid out for "MS Sans Serif" and "Times New Roman". Debian ships metric
// stand-ins: wine's MS Sans Serif bitmap font, which lies outside the fontconfig path and is
// loaded here, and Liberation Serif, which fontconfig finds by itself. Safe to call repeatedly;
// without the fonts Qt falls back to a wider sans font.
void LoadApplicationFonts();

// "MS Sans Serif" at the given character height in pixels, on screens of the application's
// scale.
QFont SansSerifFont(int pixelHeight, bool bold = false);
// The same for a given scale: the bitmap font where it has glyphs of that size (scale 1), a
// scalable font of nearly the same widths elsewhere, so that texts stay crisp and in one piece.
QFont SansSerifFontAt(double devicePixelRatio, int pixelHeight, bool bold = false);
// "Times New Roman" (Liberation Serif) at the given character height in pixels.
QFont TimesFont(int pixelHeight, bool bold = false);

} // namespace dotforge
