#include "windows/BusyState.h"

#include <utility>

namespace dotforge {

bool TBusyState::MayStart(TRun run) const {
    if (closing_ || run == TRun::None) return false;
    // Only a preview's run may be replaced, and only by another preview; Generar and an
    // animation come after a stopped preview.
    if (run_ != TRun::None && !(run_ == TRun::Previewing && run == TRun::Previewing)) return false;
    switch (run) {
    case TRun::Previewing:
    case TRun::Generating:
        return true;
    case TRun::Animating:
        // The animation turns the model or text the depth box holds: it must be there.
        return !makingDepth_;
    case TRun::None:
        break;
    }
    return false;
}

TBusyState::TRun TBusyState::EndRun() {
    return std::exchange(run_, TRun::None);
}

} // namespace dotforge
