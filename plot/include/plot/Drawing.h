#pragma once

// A vector drawing as plain data: what the geometry plot is made of, and all that its writers (SVG,
// PNG) and the desktop window's painter need to know. Coordinates are in pixels of the drawing,
// y down, as SVG and Qt have them.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dotforge::plot {

struct TColour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TColour&) const = default;
};

struct TPoint {
    double x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TStroke {
    TColour colour;
    double width = 1;
    bool dashed = false; // dashes and gaps of four line widths
    bool operator==(const TStroke&) const = default;
};

// A polyline, or a polygon when closed; filled with the non-zero rule.
struct TPath {
    std::vector<TPoint> points;
    bool closed = false;
    std::optional<TColour> fill;
    std::optional<TStroke> stroke;
    double opacity = 1; // of the fill
    // A name for the path in the SVG file (id), empty for none; the separation curve carries
    // its values too, so that a program reading the file gets them without measuring.
    std::string name;
    std::vector<std::int32_t> values;
    bool operator==(const TPath&) const = default;
};

struct TCircle {
    TPoint centre;
    double radius = 1;
    std::optional<TColour> fill;
    std::optional<TStroke> stroke;
    bool operator==(const TCircle&) const = default;
};

enum class TAnchor : std::uint8_t { Start, Middle, End };

// One line of text; `at` is on its baseline, where the anchor says.
struct TLabel {
    TPoint at;
    std::string text; // UTF-8
    double size = 12; // pixels from one line's baseline to the next would be about 1.2 x this
    TAnchor anchor = TAnchor::Start;
    TColour colour;
    bool bold = false;
    bool operator==(const TLabel&) const = default;
};

using TShape = std::variant<TPath, TCircle, TLabel>;

// Shapes are painted in order, later over earlier.
struct TDrawing {
    double width = 0;
    double height = 0;
    TColour background{255, 255, 255};
    std::vector<TShape> shapes;
    bool operator==(const TDrawing&) const = default;

    // Built in place: GCC 12 warns of uninitialised members when a temporary shape is converted
    // to the variant and moved into the vector.
    template <typename TKind>
    void Add(TKind shape) {
        shapes.emplace_back(std::in_place_type<TKind>, std::move(shape));
    }
};

// The font every writer names: DejaVu Sans is in Debian's core fonts, and a viewer without it
// falls back to its own sans-serif.
inline constexpr const char* kFontFamily = "DejaVu Sans";

} // namespace dotforge::plot
