#pragma once

// The parts the geometry plot is assembled from, each drawn into its own area.

#include "DrawingParts.h"

#include "engine/Resolution.h"

namespace dotforge::plot {

// Seen from above, to scale in inches: the eyes, the picture, the near and far planes, the depth
// range between them, and the lines of sight through the picture to each plane.
void AddViewDiagram(TDrawing& drawing, const TArea& area, const TResolution& resolution);

// The separation of each depth level against the level, with the widths a problem is about.
void AddSeparationChart(TDrawing& drawing, const TArea& area, const TResolution& resolution);

// The problems in words, or that there are none; the failure when there is no geometry.
void AddProblemList(TDrawing& drawing, const TArea& area, const TResolution& resolution);

} // namespace dotforge::plot
