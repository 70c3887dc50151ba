#pragma once

#include "plot/Drawing.h"

class QPainter;

namespace dotforge {

// Paints the drawing with the painter as the SVG and PNG writers draw it, in the drawing's own
// units: the caller sets the painter's transform to place and scale it.
void PaintDrawing(QPainter& painter, const plot::TDrawing& drawing);

} // namespace dotforge
