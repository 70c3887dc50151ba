#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

namespace dotforge {

// Places the window in the middle of the screen it is on (the primary screen before it shows).
void CenterOnScreen(QWidget& window);

// Where a window of this frame goes to lie within the available area, moved as little as can be;
// a frame larger than the area keeps its top-left corner on it, so that its caption bar stays in
// reach.
QPoint WithinArea(const QRect& frame, const QRect& available);

// Where a window of this frame goes, within the screen's available area, so that it covers none of
// the other window's controls (their frames on the screen) where it can: beside the other window
// (to its right, left, below or above, in that order of preference), else wherever on the screen
// it covers the least of that window and stays nearest to it, over its empty parts if need be.
// Where no place is clear of the controls, the one that covers the least of them.
QPoint ClearOfControls(const QRect& frame, const QRect& other, const std::vector<QRect>& controls,
                       const QRect& available);

// The tops the main window takes while it slides off the top of the screen on closing: it rises
// by 1, 2, 3, ... pixels and stops once its bottom edge is at or above the screen's top edge.
std::vector<int> SlidingCloseTops(int top, int height);

} // namespace dotforge
