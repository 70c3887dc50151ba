#pragma once

// Rows rendered on several threads while the caller's thread hears of them in order.

#include <functional>

namespace dotforge {

// Renders one row on the thread with the given index (0 is the caller's thread).
using TRowRender = std::function<void(int thread, int row)>;
// Runs in the caller's thread once per finished row, in row order; false ends the run.
using TRowFinished = std::function<bool(int row)>;
// Tells renderers that rows after the given one will not all be rendered (a row failed, or the
// run ends early: -1), so that those waiting for such a row give up. Called from any thread,
// perhaps more than once.
using TRowsAbandoned = std::function<void(int row)>;

// Renders rows 0 to rows - 1 on threads threads, the caller's one of them, taking rows in
// increasing order. Returns false when finished said so. A failing row raises its error in the
// caller's thread after finished has run for every row before it, as a single thread would;
// errors of later rows are dropped. All threads have ended when it returns or raises.
bool RenderRowsInParallel(int rows, int threads, const TRowRender& render,
                          const TRowFinished& finished, const TRowsAbandoned& abandoned);

} // namespace dotforge
