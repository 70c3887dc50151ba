#pragma once

#include <vector>

class QWidget;

namespace dotforge {

// Places the window in the middle of the screen it is on (the primary screen before it shows).
void CenterOnScreen(QWidget& window);

// The tops the main window takes while it slides off the top of the screen on closing: it rises
// by 1, 2, 3, ... pixels and stops once its bottom edge is at or above the screen's top edge.
std::vector<int> SlidingCloseTops(int top, int height);

} // namespace dotforge
