// Layout runs in font units, unhinted, so that the measured ink box scales exactly to the size
// the glyphs are drawn at; the glyph outlines are then placed in 26.6 pixels by our own arithmetic
// and handed to FreeType's rasteriser for their coverage.

#include "GlyphRaster.h"

#include "FontFace.h"

#include "scene/SceneErrors.h"

#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace dotforge::scene {
namespace {

// An explicit flag marks a box without ink, since zeros alone would pull the origin into every
// union.
struct TBox {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;

    void Add(const TBox& b) {
        if (b.empty) return;
        if (empty) {
            *this = b;
            return;
        }
        left = std::min(left, b.left);
        bottom = std::min(bottom, b.bottom);
        right = std::max(right, b.right);
        top = std::max(top, b.top);
    }
    // The flag is carried along, so a shifted empty box still adds nothing.
    TBox Shifted(double dx, double dy) const {
        return {left + dx, bottom + dy, right + dx, top + dy, empty};
    }
};

struct TPlacedGlyph {
    FT_UInt index;
    double x; // pen position in font units, y up, first baseline at 0
    double y;
};

// Place must run before Draw: it fills glyphs_ and block_, and Draw divides by the width and
// height of block_. Up to Draw everything stays in font units.
class TTextLayout {
  public:
    explicit TTextLayout(const TFontFile& font) : face_(font) {
        if (!FT_IS_SCALABLE(Face())) face_.Refuse("it has no outlines to scale");
    }

    void Place(const std::vector<std::u32string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // y points up, so later lines have lower baselines: with a height of 2000 the third
            // line sits at -4000. A blank line still takes up its height, as i counts it.
            const double baseline = -static_cast<double>(i) * Face()->height;
            const std::size_t first = glyphs_.size();
            const TBox line = PlaceLine(lines[i], baseline);
            // PlaceLine stores a glyph only when it adds ink, so a skipped line leaves no glyphs
            // behind uncentred.
            if (line.empty) continue;
            lineBoxes_.push_back({first, glyphs_.size(), line});
        }
        if (lineBoxes_.empty()) throw ESceneError("the text gives no ink to draw");
        CentreLines();
    }

    TCoverage Draw(int width, int height, double fill) {
        // The smaller ratio wins, so the ink fits both ways. For 400 x 100 pixels, fill 0.8 and
        // ink of 4000 x 2000 units, the ratios are 0.08 and 0.04; at 0.04 the ink covers 160 x 80
        // pixels.
        const double scale = std::min(fill * width / (block_.right - block_.left),
                                      fill * height / (block_.top - block_.bottom));
        TCoverage coverage{width, height,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
        // The offsets put the middle of the ink box, not the pen's origin, on the middle of the
        // picture.
        const double x0 = width / 2.0 - scale * (block_.left + block_.right) / 2;
        const double y0 = height / 2.0 - scale * (block_.bottom + block_.top) / 2;
        for (const TPlacedGlyph& glyph : glyphs_)
            DrawGlyph(glyph, scale, x0, y0, coverage);
        return coverage;
    }

  private:
    struct TLine {
        std::size_t first, end;
        TBox ink;
    };

    // Returns the face's one glyph slot, which the next load overwrites. Outlines are therefore
    // loaded again for drawing rather than kept from the layout.
    FT_GlyphSlot Load(FT_UInt index) {
        if (const FT_Error error = FT_Load_Glyph(Face(), index, FT_LOAD_NO_SCALE))
            face_.Refuse("FreeType cannot load a glyph", error);
        return Face()->glyph;
    }

    TBox PlaceLine(const std::u32string& line, double baseline) {
        TBox ink;
        double pen = 0;
        FT_UInt previous = 0;
        for (const char32_t c : line) {
            const FT_UInt index = FT_Get_Char_Index(Face(), c);
            FT_Vector kern{0, 0};
            // Index 0 is the font's missing glyph. There is no kerning after it, nor at the start
            // of a line, where previous is also 0.
            if (previous != 0 && FT_HAS_KERNING(Face()))
                FT_Get_Kerning(Face(), previous, index, FT_KERNING_UNSCALED, &kern);
            pen += static_cast<double>(kern.x);
            const FT_GlyphSlot slot = Load(index);
            // A space has no points: it gives no ink and is not stored, but its advance below
            // still moves the pen.
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
                FT_BBox box;
                // Measures the curves themselves; control points may lie outside the ink and would
                // make the box too large.
                FT_Outline_Get_BBox(&slot->outline, &box);
                ink.Add(TBox{pen + box.xMin, baseline + box.yMin, pen + box.xMax,
                             baseline + box.yMax, false});
                glyphs_.push_back({index, pen, baseline});
            }
            pen += static_cast<double>(slot->advance.x);
            previous = index;
        }
        return ink;
    }

    void CentreLines() {
        double widest = 0;
        for (const TLine& line : lineBoxes_)
            widest = std::max(widest, line.ink.right - line.ink.left);
        for (const TLine& line : lineBoxes_) {
            // Centres by ink, not by advance widths. With a widest line of 1000 and ink from 50 to
            // 650, the shift is 200 - 50 = 150, and the ink then runs from 200 to 800 with equal
            // margins.
            const double shift = (widest - (line.ink.right - line.ink.left)) / 2 - line.ink.left;
            for (std::size_t g = line.first; g < line.end; ++g)
                glyphs_[g].x += shift;
            // Added after the shift, so block_ bounds the lines where they will be drawn.
            block_.Add(line.ink.Shifted(shift, 0));
        }
    }

    void DrawGlyph(const TPlacedGlyph& glyph, double scale, double x0, double y0,
                   TCoverage& coverage) {
        const FT_GlyphSlot slot = Load(glyph.index);
        // The points are changed in place in the slot. That works because each call loads the
        // glyph afresh, so a repeated letter is not scaled twice.
        FT_Outline& outline = slot->outline;
        // FreeType's raster has y up from the bottom row; our rows count from the top.
        for (int i = 0; i < outline.n_points; ++i) {
            FT_Vector& p = outline.points[i];
            const double x = x0 + scale * (glyph.x + static_cast<double>(p.x));
            const double yUp = y0 + scale * (glyph.y + static_cast<double>(p.y));
            // 26.6 coordinates count 64ths of a pixel, so 10.5 becomes 672.
            p.x = std::lround(x * 64);
            p.y = std::lround(yUp * 64);
        }
        FT_Raster_Params params{};
        // Direct mode passes the spans to Span instead of filling a bitmap, and the clip flag
        // makes FreeType heed clip_box, which is in whole pixels.
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = &TTextLayout::Span;
        params.user = &coverage;
        params.clip_box = {0, 0, coverage.width, coverage.height};
        if (const FT_Error error = FT_Outline_Render(face_.Library(), &outline, &params))
            face_.Refuse("FreeType cannot draw a glyph", error);
    }

    // Overlapping glyphs keep the larger coverage rather than adding up past full.
    static void Span(int y, int count, const FT_Span* spans, void* user) {
        auto& coverage = *static_cast<TCoverage*>(user);
        // In a picture 100 rows high, FreeType's row 0 is our row 99.
        const int row = coverage.height - 1 - y;
        if (row < 0 || row >= coverage.height) return;
        std::uint8_t* out = coverage.values.data() + static_cast<std::size_t>(row) * coverage.width;
        // Each span is cut to the row's width, so no write lands in a neighbouring row or outside
        // the buffer.
        for (int i = 0; i < count; ++i)
            for (int x = std::max(0, int{spans[i].x});
                 x < std::min(coverage.width, spans[i].x + int{spans[i].len}); ++x)
                out[x] = std::max(out[x], spans[i].coverage);
    }

    FT_Face Face() const { return face_.Face(); }

    TFontFace face_;
    std::vector<TPlacedGlyph> glyphs_;
    std::vector<TLine> lineBoxes_;
    TBox block_;
};

} // namespace

TCoverage DrawLines(const TFontFile& font, const std::vector<std::u32string>& lines, int width,
                    int height, double fill) {
    TTextLayout layout(font);
    layout.Place(lines);
    return layout.Draw(width, height, fill);
}

} // namespace dotforge::scene
