// The module's side: the scene layer's font lookup finds the sans-serif face the SVG names, and
// FreeType draws each line with light hinting, as desktop text is drawn.

#include "PlotText.h"
#include "plot/Drawing.h"

#include "FontFace.h"
#include "FontMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace dotforge::plot {
namespace {

// The two faces stay loaded for the life of the process.
class TFaces {
  public:
    FT_Face Face(bool bold) {
        // Slot 0 is the regular face and slot 1 the bold one, each opened on its first request. If
        // the opening throws, the slot stays empty and the next call tries again.
        std::optional<scene::TFontFace>& face = faces_[bold ? 1 : 0];
        if (!face) face.emplace(scene::MatchFont(std::string(kFontFamily) + (bold ? ":bold" : "")));
        return face->Face();
    }

  private:
    std::array<std::optional<scene::TFontFace>, 2> faces_;
};

struct TGlyph {
    int x = 0, y = 0; // top left, relative to the pen's start on the baseline
    int width = 0, height = 0;
    std::vector<std::uint8_t> values;
};

// Works in two passes: the first renders each glyph and copies its pixels, since FreeType reuses
// the face's glyph slot on the next load; the second sizes one box around the glyphs and merges
// them into it.
TTextCoverage Draw(FT_Face face, const std::u32string& text, double size) {
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: size 13 is
    // passed as 832.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72) != 0)
        throw std::runtime_error("FreeType cannot size the plot's font");
    std::vector<TGlyph> glyphs;
    long pen = 0; // 26.6
    FT_UInt previous = 0;
    for (const char32_t c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 is the missing glyph, so no kerning is applied at the start of the line or after
        // a character the font lacks.
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kern{0, 0};
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            throw std::runtime_error("FreeType cannot draw a glyph of the plot's labels");
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // The pen is rounded to the nearest pixel: 100 in 26.6 is 1.56 pixels, and (100 + 32) >> 6
        // gives 2. FreeType measures bitmap_top upwards from the baseline, hence the minus sign.
        TGlyph glyph{int((pen + 32) >> 6) + face->glyph->bitmap_left,
                     -face->glyph->bitmap_top,
                     int(bitmap.width),
                     int(bitmap.rows),
                     {}};
        // Copied row by row because pitch, the step between rows, can be larger than the width.
        for (unsigned row = 0; row < bitmap.rows; ++row)
            glyph.values.insert(glyph.values.end(), bitmap.buffer + long(row) * bitmap.pitch,
                                bitmap.buffer + long(row) * bitmap.pitch + bitmap.width);
        glyphs.push_back(std::move(glyph));
        pen += face->glyph->advance.x;
        previous = index;
    }
    // Starting from zero keeps the pen's origin inside the box, so originX and baseline are never
    // negative. Blank glyphs such as a space do not widen the box, but they have already moved the
    // pen.
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const TGlyph& g : glyphs) {
        if (g.width == 0 || g.height == 0) continue;
        left = std::min(left, g.x);
        top = std::min(top, g.y);
        right = std::max(right, g.x + g.width);
        bottom = std::max(bottom, g.y + g.height);
    }
    TTextCoverage coverage{right - left, bottom - top, -left, -top, pen / 64.0, {}};
    coverage.values.assign(std::size_t(coverage.width) * coverage.height, 0);
    for (const TGlyph& g : glyphs)
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                std::uint8_t& out =
                    coverage
                        .values[std::size_t(g.y - top + row) * coverage.width + (g.x - left + col)];
                // Where neighbouring glyphs overlap the stronger coverage wins; a sum could
                // overflow the byte.
                out = std::max(out, g.values[std::size_t(row) * g.width + col]);
            }
    return coverage;
}

// Held for the whole of a call, because the faces are shared and each drawing changes their size
// and glyph slot.
std::mutex gLock;

const TPlotTextModule kModule{
    [](const std::u32string& text, double size, bool bold, TTextCoverage& coverage,
       std::string& error) {
        // No std::exception leaves the module. On failure the caller's coverage is untouched,
        // since it is assigned only after Draw has returned.
        try {
            const std::lock_guard<std::mutex> hold(gLock);
            static TFaces faces;
            coverage = Draw(faces.Face(bold), text, size);
            return true;
        } catch (const std::exception& failure) {
            error = failure.what();
            return false;
        }
    },
};

} // namespace
} // namespace dotforge::plot

extern "C" __attribute__((visibility("default"))) const dotforge::plot::TPlotTextModule*
dotforge_plot_text() {
    return &dotforge::plot::kModule;
}
