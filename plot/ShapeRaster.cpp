/*
 * Turns closed contours into coverage per pixel, and strokes into contours that can be filled the
 * same way. Filling runs several scan lines through each pixel row, finds where the edges cross
 * them, and adds up the spans whose winding is not zero. A stroke becomes a quad for each segment
 * and a disc for each joint, after being cut into dashes if it is dashed. These parts overlap, so
 * they must all turn the same way for the winding to join them into one shape.
 */
#include "ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dotforge::plot {
namespace {

// Each scan line adds an eighth of a pixel's coverage. Horizontally the spans are measured
// exactly, so only the vertical direction is sampled.
constexpr int kSamplesDown = 8;

struct TCrossing {
    double x;
    int direction;
};

// The shoelace sum, whose sign tells which way the contour turns: the square (0,0), (1,0), (1,1),
// (0,1) gives +1, and the reverse order gives -1.
double SignedArea(const TContour& contour) {
    double area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const TPoint& a = contour[i];
        const TPoint& b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Every contour of a stroke turns one way: a part turned the other way would cancel where it
// overlaps its neighbour.
void TurnPositive(TContour& contour) {
    if (SignedArea(contour) < 0) std::reverse(contour.begin(), contour.end());
}

// Adds to each pixel the share of it that the span covers, times the weight. With left at 0, a
// span from 2.25 to 4.5 gives pixel 2 a share of 0.75, pixel 3 a share of 1 and pixel 4 a share of
// 0.5.
void AddSpan(std::vector<float>& row, int left, double from, double to, float weight) {
    from = std::max(from, double(left));
    to = std::min(to, double(left + int(row.size())));
    if (to <= from) return;
    const int first = int(std::floor(from));
    // A span that ends exactly on the row's right edge would floor to one pixel past it, hence the
    // cap.
    const int last = std::min(int(std::floor(to)), left + int(row.size()) - 1);
    for (int x = first; x <= last; ++x) {
        const double cover = std::min(to, x + 1.0) - std::max(from, double(x));
        if (cover > 0) row[x - left] += weight * float(cover);
    }
}

void AddSegment(std::vector<TContour>& out, TPoint a, TPoint b, double halfWidth) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // Repeated points have no direction, and the normal below would divide by zero.
    if (length == 0) return;
    const double nx = -dy / length * halfWidth, ny = dx / length * halfWidth;
    TContour quad{
        {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    TurnPositive(quad);
    out.push_back(std::move(quad));
}

// The dashes of a polyline: runs of `dash` length every 2 x dash along it.
std::vector<std::vector<TPoint>> Dashes(const std::vector<TPoint>& points, double dash) {
    std::vector<std::vector<TPoint>> dashes;
    std::vector<TPoint> current;
    double along = 0; // within the current dash-and-gap period
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const TPoint a = points[i], b = points[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double done = 0;
        while (done < length) {
            const bool drawing = along < dash;
            const double step = std::min(length - done, (drawing ? dash : 2 * dash) - along);
            const TPoint from{a.x + (b.x - a.x) * done / length, a.y + (b.y - a.y) * done / length};
            done += step;
            along += step;
            const TPoint to{a.x + (b.x - a.x) * done / length, a.y + (b.y - a.y) * done / length};
            if (drawing) {
                // The starting point is stored only when a dash begins. A dash that runs past a
                // corner gets the corner as a middle point and bends with the line.
                if (current.empty()) current.push_back(from);
                current.push_back(to);
            }
            if (along >= dash && !current.empty()) {
                dashes.push_back(std::move(current));
                // A moved-from vector has no guaranteed content, so it is emptied before the next
                // dash.
                current.clear();
            }
            if (along >= 2 * dash) along = 0;
        }
    }
    // Keeps the last dash when the line ends partway through it.
    if (current.size() > 1) dashes.push_back(std::move(current));
    return dashes;
}

void AddPolyline(std::vector<TContour>& out, const std::vector<TPoint>& points, double halfWidth) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        AddSegment(out, points[i], points[i + 1], halfWidth);
    // Round joints, so that turns of the curve show no notches.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Only inner points get a disc; the two ends of an open line stay cut square.
        TContour disc = CircleContour(points[i], halfWidth);
        TurnPositive(disc);
        out.push_back(std::move(disc));
    }
}

} // namespace

TCoverageBox FillCoverage(const std::vector<TContour>& contours, int canvasWidth,
                          int canvasHeight) {
    // The bounds start inside out, so no contours at all give a box of zero width and height.
    double top = canvasHeight, bottom = 0, left = canvasWidth, right = 0;
    for (const TContour& contour : contours)
        for (const TPoint& p : contour) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
    // Clamped as doubles: a shape far off the canvas must not overflow an int.
    const auto within = [](double value, int end) {
        return int(std::clamp(value, 0.0, double(end)));
    };
    TCoverageBox box;
    box.left = within(std::floor(left), canvasWidth);
    box.top = within(std::floor(top), canvasHeight);
    box.width = std::max(0, within(std::ceil(right) + 1, canvasWidth) - box.left);
    box.height = std::max(0, within(std::ceil(bottom) + 1, canvasHeight) - box.top);
    box.values.assign(std::size_t(box.width) * box.height, 0.0f);
    std::vector<TCrossing> crossings;
    std::vector<float> row(box.width);
    for (int y = 0; y < box.height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int sample = 0; sample < kSamplesDown; ++sample) {
            // Sampled at the middle of each eighth: pixel row 10 is crossed at 10.0625, 10.1875
            // and so on.
            const double sy = box.top + y + (sample + 0.5) / kSamplesDown;
            crossings.clear();
            for (const TContour& contour : contours)
                for (std::size_t i = 0; i < contour.size(); ++i) {
                    const TPoint& a = contour[i];
                    const TPoint& b = contour[(i + 1) % contour.size()];
                    // An end exactly on the scan line counts as above it, so a corner shared by
                    // two edges is not counted twice. Horizontal edges are skipped as well, which
                    // keeps the division below from meeting zero.
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    crossings.push_back(
                        {a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1});
                }
            std::sort(crossings.begin(), crossings.end(),
                      [](const TCrossing& a, const TCrossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].direction;
                // Two overlapping parts give windings of 1, 2, 1, and each stretch between
                // crossings is added once, so the overlap is no darker than the rest.
                if (winding != 0)
                    AddSpan(row, box.left, crossings[i].x, crossings[i + 1].x, 1.0f / kSamplesDown);
            }
        }
        std::copy(row.begin(), row.end(), box.values.begin() + std::ptrdiff_t(y) * box.width);
    }
    return box;
}

std::vector<TContour> StrokeOutline(const std::vector<TPoint>& points, bool closed,
                                    const TStroke& stroke) {
    std::vector<TPoint> path = points;
    // Repeating the first point makes the closing side an ordinary segment.
    if (closed && !points.empty()) path.push_back(points.front());
    std::vector<TContour> outline;
    const double half = stroke.width / 2;
    // Refuses zero, negative and NaN widths, and so also keeps a dash length of zero away from
    // Dashes.
    if (!(half > 0)) return outline;
    if (!stroke.dashed) {
        AddPolyline(outline, path, half);
        // AddPolyline rounds inner points only, so the joint where a closed line meets itself is
        // added here.
        if (closed && path.size() > 2) {
            TContour disc = CircleContour(path.front(), half);
            TurnPositive(disc);
            outline.push_back(std::move(disc));
        }
        return outline;
    }
    // Dashes and gaps are each four widths long: a stroke 2 wide has dashes of 8 and gaps of 8.
    for (const std::vector<TPoint>& dash : Dashes(path, 4 * stroke.width))
        AddPolyline(outline, dash, half);
    return outline;
}

TContour CircleContour(TPoint centre, double radius) {
    // Bigger circles get more sides: radius 5 gives 20, radius 2 is raised from 8 to 12, and from
    // radius 24 on it stays at 96.
    const int sides = std::clamp(int(radius * 4), 12, 96);
    TContour contour;
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * std::numbers::pi * i / sides;
        contour.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return contour;
}

} // namespace dotforge::plot
