#pragma once

#include "engine/Stereogram.h"
#include "windows/PictureWork.h"

namespace dotforge {

// One engine run at a time on a thread of its own. The run works on an engine of its own made
// from a copy of the settings, so that nothing the window does meanwhile can reach it; Stop ends
// it after the row it is on.
class TGenerationRun : public TPictureWork {
    Q_OBJECT

  public:
    using TPictureWork::TPictureWork;

    // Starts a run of these settings; false, doing nothing, while a run is in progress.
    // Finished carries neither picture nor error when the engine declined to run.
    bool Start(const TStereogramSettings& settings);
};

} // namespace dotforge
