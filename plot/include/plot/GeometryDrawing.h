#pragma once

#include "plot/Drawing.h"

#include "engine/Resolution.h"

namespace dotforge::plot {

// The viewing geometry of resolved settings as one drawing, labelled in Spanish: seen from above
// and to scale in inches, the eyes, the picture, the near and far planes and the depth range
// between them; beside it, the pattern width in pixels of each depth level (the engine's
// separation table) against the level; rings where a problem of the settings shows, and the
// problems in words below. Every front end draws this one drawing: the command line and Python
// into SVG or PNG, the desktop program with its painter.
//
// The shapes a program may look for carry names: "separation" (the curve, with the table as its
// values), "picture-plane", "near-plane", "far-plane", and "problem-<kind>" for the first mark
// of each problem (ViewProblemName's kind).
TDrawing GeometryDrawing(const TResolution& resolution);

} // namespace dotforge::plot
