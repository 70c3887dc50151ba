// Our own small SVG writer: the drawing needs paths, circles and text, and nothing else.

#include "plot/SvgDrawing.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace dotforge::plot {
namespace {

// Two decimals are a hundredth of a pixel: finer than any viewer draws. to_chars does not
// follow the locale, which may write a decimal comma.
std::string Number(double value) {
    // The longest double in fixed form has a sign, 309 digits, a point and two decimals, 313
    // characters, so the buffer holds any value and the error code needs no look.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string shown(text, end.ptr);
    // The point stops the loop, so whole numbers keep their own zeros: 100.00 becomes 100. and
    // then 100, while 12.50 becomes 12.5.
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    // A small negative such as -0.001 is rounded to -0.00 and stripped to -0.
    return shown == "-0" ? "0" : shown;
}

std::string Colour(TColour c) {
    static const char* const kHex = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t part : {c.r, c.g, c.b}) {
        // High half first: 200 is 12 and 8, written c8.
        text += kHex[part >> 4];
        text += kHex[part & 15];
    }
    return text;
}

// Serves both element text and attribute values; apostrophes may stay because the attributes here
// stand in double quotes. Bytes from 0x80 up, the parts of longer UTF-8 characters, pass
// unchanged, which is why the control character test is made unsigned.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // XML 1.0 holds no control characters; a message may carry a tab or a newline.
            out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out;
}

// to_chars would write inf or nan, which are not SVG numbers, so each Write asks this of its
// points before it puts out anything.
bool Finite(TPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Adds attributes to an element its caller has opened and will close. A missing fill must be
// written as none, since SVG fills with black by default; a missing stroke needs no word.
void Paint(std::ostream& out, const std::optional<TColour>& fill, double opacity,
           const std::optional<TStroke>& stroke) {
    out << " fill=\"" << (fill ? Colour(*fill) : "none") << '"';
    if (fill && opacity < 1) out << " fill-opacity=\"" << Number(opacity) << '"';
    if (!stroke) return;
    out << " stroke=\"" << Colour(stroke->colour) << "\" stroke-width=\"" << Number(stroke->width)
        << '"';
    if (stroke->dashed)
        out << " stroke-dasharray=\"" << Number(4 * stroke->width) << ' '
            << Number(4 * stroke->width) << '"';
}

void Write(std::ostream& out, const TPath& path) {
    for (const TPoint& p : path.points)
        if (!Finite(p)) return;
    out << (path.closed ? "<polygon" : "<polyline");
    if (!path.name.empty()) out << " id=\"" << Escaped(path.name) << '"';
    out << " points=\"";
    for (std::size_t i = 0; i < path.points.size(); ++i)
        out << (i ? " " : "") << Number(path.points[i].x) << ',' << Number(path.points[i].y);
    out << '"';
    Paint(out, path.fill, path.opacity, path.stroke);
    // Butt caps keep dashes at their length; round or square ones would reach into the gaps.
    if (path.stroke) out << " stroke-linejoin=\"round\" stroke-linecap=\"butt\"";
    if (!path.values.empty()) {
        out << " data-values=\"";
        for (std::size_t i = 0; i < path.values.size(); ++i)
            out << (i ? " " : "") << path.values[i];
        out << '"';
    }
    out << "/>\n";
}

void Write(std::ostream& out, const TCircle& circle) {
    if (!Finite(circle.centre) || !std::isfinite(circle.radius)) return;
    out << "<circle cx=\"" << Number(circle.centre.x) << "\" cy=\"" << Number(circle.centre.y)
        << "\" r=\"" << Number(circle.radius) << '"';
    Paint(out, circle.fill, 1, circle.stroke);
    out << "/>\n";
}

void Write(std::ostream& out, const TLabel& label) {
    if (!Finite(label.at)) return;
    // Indexed by TAnchor's value, so the order must be that of its enumerators.
    static const char* const kAnchors[] = {"start", "middle", "end"};
    out << "<text x=\"" << Number(label.at.x) << "\" y=\"" << Number(label.at.y)
        << "\" font-size=\"" << Number(label.size) << "\" fill=\"" << Colour(label.colour) << '"';
    if (label.anchor != TAnchor::Start)
        out << " text-anchor=\"" << kAnchors[static_cast<int>(label.anchor)] << '"';
    if (label.bold) out << " font-weight=\"bold\"";
    out << '>' << Escaped(label.text) << "</text>\n";
}

} // namespace

std::string SvgDrawing(const TDrawing& drawing) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        << Number(drawing.width) << "\" height=\"" << Number(drawing.height) << "\" viewBox=\"0 0 "
        << Number(drawing.width) << ' ' << Number(drawing.height) << "\" font-family=\""
        << kFontFamily << ", sans-serif\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"" << Colour(drawing.background) << "\"/>\n";
    // The shape's type picks the Write overload, so a kind added to TShape needs its own or this
    // does not compile. The background rectangle is already out and lies beneath them all.
    for (const TShape& shape : drawing.shapes)
        std::visit([&out](const auto& s) { Write(out, s); }, shape);
    out << "</svg>\n";
    return out.str();
}

} // namespace dotforge::plot
