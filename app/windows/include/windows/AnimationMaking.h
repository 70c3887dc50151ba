#pragma once

#include "engine/Stereogram.h"
#include "scene/Mesh.h"
#include "scene/ModelDepth.h"
#include "windows/PictureWork.h"
#include "windows/SceneDialogs.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace dotforge {

// What an animation turns, how its frames are rendered, and where it is written.
struct TAnimationJob {
    // The model and the view it turns from; without a model, the text turns.
    std::shared_ptr<const scene::TModel> model;
    scene::TModelView view;
    TTextRequest text;
    // The window's settings; each frame's depth picture takes the depth map's place.
    TStereogramSettings settings;
    bool guides = false;
    TAnimationRequest request;
    std::filesystem::path file;
};

// The frames an animation keeps for the result window to play: every one while they fit in
// kPlayedFramesBudget bytes, otherwise every so many, played slower so that the whole turn
// still takes its time.
struct TPlayedFrames {
    std::vector<TPicture> frames;
    double fps = 0;
};
inline constexpr std::size_t kPlayedFramesBudget = std::size_t{256} << 20;

// Renders a turntable animation into its file on a thread of its own, reporting the frames
// written as a percentage. The file is there only once Finished came: a stopped or failed
// animation leaves none.
class TAnimationMaking : public TPictureWork {
    Q_OBJECT

  public:
    using TPictureWork::TPictureWork;

    // False, doing nothing, while other work is in progress. Finished carries the first frame.
    bool Start(TAnimationJob job);

    // The frames of the animation last started, complete once its Finished came.
    const TPlayedFrames& Played() const { return *played_; }

  private:
    std::shared_ptr<TPlayedFrames> played_ = std::make_shared<TPlayedFrames>();
};

} // namespace dotforge
