#pragma once

#include "pixelbuffer/Bitmap.h"
#include "scene/Mesh.h"
#include "scene/ModelDepth.h"

#include <string>

namespace dotforge::scene {

// A fontconfig pattern the install script's fonts-dejavu-core always satisfies.
inline constexpr const char* kDefaultFontPattern = "DejaVu Sans:bold";

// flat: letters at 255 on 0. round: letters rise from the base at their edges to 255 along their
// middle, by distance to the edge, like a rounded relief.
enum class TTextProfile : std::uint8_t { Flat, Round };

struct TTextStyle {
    std::string fontPattern = kDefaultFontPattern;
    TTextProfile profile = TTextProfile::Flat;
    double fill = kDefaultFill; // the lines' ink box over the picture, in each direction
    int base = kDefaultBase;
};

struct TTextDepth {
    TBitmap picture;  // grey pf24bit
    std::string font; // the font fontconfig chose: "DejaVu Sans Bold (/usr/share/...)"
};

// Text in UTF-8; a line feed breaks the line. Edges are anti-aliased by the glyphs' exact
// coverage. Throws ESceneError for text that is empty, not UTF-8 or gives no ink, and for a font
// pattern that cannot be parsed, matched or loaded.
TTextDepth TextDepthPicture(const std::string& text, int width, int height,
                            const TTextStyle& style);

// A grey relief picture as a solid that can turn before the camera: every pixel above 0 becomes
// a block on the picture's plane (z = 0), its top at value / 255 * topOf255, so that the sides
// of the letters show as they turn. The picture's x runs along +X, its rows down along -Y, one
// unit a pixel; the solid faces +Z, the camera at no turn. Throws ESceneError when no pixel is
// above 0.
TModel ReliefModel(const TBitmap& relief, double topOf255);

// Which font the pattern gives, as TTextDepth::font names it, without drawing anything.
std::string MatchedFontName(const std::string& fontPattern);

} // namespace dotforge::scene
