#pragma once

// Anti-aliased coverage of filled and stroked shapes, for the PNG of a drawing.

#include "plot/Drawing.h"

#include <vector>

namespace dotforge::plot {

using TContour = std::vector<TPoint>;

// How much of each pixel of a box the shape covers, 0..1, row by row.
struct TCoverageBox {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<float> values;
};

// The closed contours filled with the non-zero rule, within a canvas of this size: exact across
// each row, eight samples down each pixel.
TCoverageBox FillCoverage(const std::vector<TContour>& contours, int canvasWidth, int canvasHeight);

// The outline of a stroked polyline as contours that all turn the same way, so that where they
// overlap the non-zero rule fills them once: a quadrilateral a segment and a disc a joint, the
// segments cut into dashes first where the stroke is dashed.
std::vector<TContour> StrokeOutline(const std::vector<TPoint>& points, bool closed,
                                    const TStroke& stroke);

// A circle as a polygon fine enough at its radius.
TContour CircleContour(TPoint centre, double radius);

} // namespace dotforge::plot
