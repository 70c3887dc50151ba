#pragma once

#include "FontMatch.h"
#include "scene/Coverage.h"

#include <string>
#include <vector>

namespace dotforge::scene {

// The only code that talks to FreeType. Lays the lines out at the font's own line spacing with
// its kerning, scales the ink box of all lines to fit fill x width by fill x height, centres it,
// centres each line on the widest, and draws the glyphs with FreeType's exact-area anti-aliasing.
// Throws ESceneError when the font cannot be loaded or is not scalable, and when the lines give
// no ink.
TCoverage DrawLines(const TFontFile& font, const std::vector<std::u32string>& lines, int width,
                    int height, double fill);

} // namespace dotforge::scene
