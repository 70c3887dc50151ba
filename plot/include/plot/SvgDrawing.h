#pragma once

#include "plot/Drawing.h"

#include <string>

namespace dotforge::plot {

// The drawing as a standalone SVG 1.1 document (UTF-8), one element a shape in paint order.
// Named paths get their name as id, and their values, if any, as data-values. Coordinates that
// are not finite leave their shape out.
std::string SvgDrawing(const TDrawing& drawing);

} // namespace dotforge::plot
