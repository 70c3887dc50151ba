// The drawing painted shape by shape, each blended over what lies below by its coverage.

#include "plot/RasterDrawing.h"

#include "PlotText.h"
#include "ShapeRaster.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace dotforge::plot {
namespace {

// A label's bytes that are not UTF-8 draw as the replacement character rather than fail the plot.
std::u32string CodePoints(const std::string& utf8) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<TCodePoint> decoded = DecodeUtf8At(utf8, i);
        text += decoded ? decoded->value : U'\uFFFD';
        // A byte that does not decode is stepped over alone, so the loop always moves on and the
        // text after a stray byte is still read.
        i += decoded ? decoded->length : 1;
    }
    return text;
}

// Holds the bitmap and the scale from drawing units to pixels. Each Paint scales its shape first,
// and every pixel is written through Blend, so the clipping and the mixing exist in one place.
class TCanvas {
  public:
    // Each side is rounded to whole pixels but is at least 1, so even a drawing 0.3 pixels wide
    // gets a bitmap. Blending the background at full alpha simply sets each pixel.
    TCanvas(const TDrawing& drawing, double scale)
        : scale_(scale),
          bitmap_(std::max(1, int(std::lround(drawing.width * scale))),
                  std::max(1, int(std::lround(drawing.height * scale))), TPixelFormat::pf24bit) {
        for (int y = 0; y < bitmap_.Height(); ++y)
            for (int x = 0; x < bitmap_.Width(); ++x)
                Blend(x, y, drawing.background, 1);
    }

    void Paint(const TPath& path) {
        std::vector<TPoint> points;
        for (const TPoint& p : path.points)
            points.push_back(Scaled(p));
        // An open path is never filled, even if it has a fill colour. The stroke comes after the
        // fill so that it stays whole on top, and the opacity applies to the fill alone.
        if (path.fill && path.closed) Fill({points}, *path.fill, path.opacity);
        if (path.stroke) Stroke(points, path.closed, *path.stroke);
    }

    void Paint(const TCircle& circle) {
        const TContour contour = CircleContour(Scaled(circle.centre), circle.radius * scale_);
        if (circle.fill) Fill({contour}, *circle.fill, 1);
        if (circle.stroke) Stroke(contour, true, *circle.stroke);
    }

    void Paint(const TLabel& label) {
        TTextCoverage text;
        std::string error;
        // The text is rendered at its final pixel size rather than enlarged afterwards, so it
        // stays sharp at any scale.
        if (!PlotTextModule().drawText(CodePoints(label.text), label.size * scale_, label.bold,
                                       text, error))
            throw std::runtime_error(error);
        const TPoint at = Scaled(label.at);
        // Moves the pen's start back by the part of the advance that the anchor asks for: a label
        // 30 pixels long, centred at x = 100, starts its pen at 85. Subtracting originX then gives
        // the left edge of the coverage, which may begin before the pen.
        const double shift = label.anchor == TAnchor::Start    ? 0
                             : label.anchor == TAnchor::Middle ? text.advance / 2
                                                               : text.advance;
        const int left = int(std::lround(at.x - shift)) - text.originX;
        const int top = int(std::lround(at.y)) - text.baseline;
        for (int row = 0; row < text.height; ++row)
            for (int col = 0; col < text.width; ++col)
                if (const std::uint8_t value = text.values[std::size_t(row) * text.width + col])
                    Blend(left + col, top + row, label.colour, value / 255.0);
    }

    // Moves the bitmap out, so this must be the last call on the canvas.
    TBitmap Take() { return std::move(bitmap_); }

  private:
    TPoint Scaled(TPoint p) const { return {p.x * scale_, p.y * scale_}; }

    void Stroke(const std::vector<TPoint>& points, bool closed, TStroke stroke) {
        // The stroke is a copy, so the drawing keeps its own width. Dash lengths are derived from
        // the width and scale along with it.
        stroke.width *= scale_;
        Fill(StrokeOutline(points, closed, stroke), stroke.colour, 1);
    }

    void Fill(const std::vector<TContour>& contours, TColour colour, double opacity) {
        const TCoverageBox box = FillCoverage(contours, bitmap_.Width(), bitmap_.Height());
        // The box covers only the part of the canvas the shape can touch. Its float sums may land
        // a hair above 1, and the cap keeps the mix from overshooting the colour.
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                if (const float cover = box.values[std::size_t(y) * box.width + x]; cover > 0)
                    Blend(box.left + x, box.top + y, colour, std::min(1.0f, cover) * opacity);
    }

    void Blend(int x, int y, TColour colour, double alpha) {
        // Labels are not clipped before they get here, so one that runs over the edge relies on
        // this test.
        if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return;
        std::uint8_t* pixel = bitmap_.Row(y).data() + 3 * x; // b, g, r
        // Moves the old value towards the new one by alpha: 200 below and 100 over at 0.25 gives
        // 175.
        const auto mix = [alpha](std::uint8_t below, std::uint8_t over) {
            return std::uint8_t(std::lround(below + (over - below) * alpha));
        };
        pixel[0] = mix(pixel[0], colour.b);
        pixel[1] = mix(pixel[1], colour.g);
        pixel[2] = mix(pixel[2], colour.r);
    }

    double scale_;
    TBitmap bitmap_;
};

bool Finite(TPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
bool Finite(const TPath& path) {
    return std::all_of(path.points.begin(), path.points.end(), [](TPoint p) { return Finite(p); });
}
bool Finite(const TCircle& circle) {
    return Finite(circle.centre) && std::isfinite(circle.radius);
}
// A label also needs a positive size, as it is turned into a font size.
bool Finite(const TLabel& label) {
    return Finite(label.at) && std::isfinite(label.size) && label.size > 0;
}

} // namespace

TBitmap RasterDrawing(const TDrawing& drawing, double scale) {
    // Written as negated comparisons so that NaN is refused too. The limit applies to the scaled
    // size: 1000 units at scale 20 would be 20000 pixels and throws.
    if (!(scale > 0) || !(drawing.width * scale <= 16384) || !(drawing.height * scale <= 16384))
        throw std::invalid_argument("the plot's size is out of range");
    TCanvas canvas(drawing, scale);
    for (const TShape& shape : drawing.shapes)
        std::visit(
            [&canvas](const auto& s) {
                // A shape with an infinite or NaN number is left out and the rest is still drawn.
                // Such numbers would otherwise reach conversions to int, which are undefined for
                // them, or a dash loop that has no end.
                if (Finite(s)) canvas.Paint(s);
            },
            shape);
    return canvas.Take();
}

} // namespace dotforge::plot
