#pragma once

#include "pixelbuffer/Picture.h"
#include "scene/Mesh.h"
#include "scene/ModelDepth.h"
#include "scene/TextDepth.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace dotforge::animation {

// The depth pictures of an animation, one a frame, made as they are needed so that a long
// animation never holds them all.
class IDepthFrames {
  public:
    virtual ~IDepthFrames() = default;

    virtual int Count() const = 0;
    // How frame `index` is named in messages: its file, or just its number.
    virtual std::string Describe(int index) const = 0;
    // Called for frames 0, 1, ... in order, from one thread at a time. Returns the work that makes
    // the frame's depth picture; that may run on any thread alongside the work of other frames.
    // Errors of either are raised with the frame described.
    virtual std::function<TPicture()> Next() = 0;
};

// Refuses more frames than this, so that a typing slip does not start a week-long run.
inline constexpr int kMaxFrames = 10000;

// A turning model or text when not told otherwise: one full turn in 36 frames (a step of 10
// degrees, small enough to look smooth at the default 10 frames a second).
inline constexpr int kDefaultTurntableFrames = 36;
inline constexpr double kDefaultTurntableTurn = 360;

// Depth picture files, one a frame, in the order given.
std::unique_ptr<IDepthFrames> DepthFiles(std::vector<std::filesystem::path> files);

// The files a printf-style pattern with one whole-number field names ("depth%03d.png"; "%%" is a
// percent sign), from number `start` up to the first that does not exist. Throws
// std::invalid_argument for a pattern without exactly one such field and std::runtime_error
// when not even the first file exists or there are more than kMaxFrames.
std::vector<std::filesystem::path> NumberedFiles(const std::string& pattern, int start);
bool IsFramePattern(const std::string& name);

// An animated GIF or WebP, its frames as the viewer shows them (each drawn over what the
// earlier ones left). Throws std::runtime_error naming the file when it cannot be read.
std::unique_ptr<IDepthFrames> AnimatedPictureFrames(const std::filesystem::path& file);
bool IsAnimatedPictureName(const std::filesystem::path& file);

// A model turning about the vertical axis: frame k at view.yaw + k * turn / count degrees. The
// grey scale is shared by every frame (found by a first pass over them all), so that the depth
// does not flicker as the model turns. A stop requested during that pass ends it early: the
// frames are then not worth rendering.
struct TTurntable {
    int count = kDefaultTurntableFrames;
    double turn = kDefaultTurntableTurn; // degrees over the whole animation
    int threads = 1;                     // for the first pass
};
std::unique_ptr<IDepthFrames> TurntableFrames(std::shared_ptr<const scene::TModel> model, int width,
                                              int height, scene::TModelView view,
                                              scene::TDepthStyle style, TTurntable turntable,
                                              std::stop_token stop = {});

// A text as a solid that can turn, for frames of width x height: its relief drawn at half that
// size (its blocks, one a pixel, would otherwise make millions of triangles for no visible gain
// once supersampled), the tallest letters standing out a tenth of the relief's larger side.
// Throws as TextDepthPicture does.
scene::TModel TextTurntableModel(const std::string& text, int width, int height,
                                 const scene::TTextStyle& style);

} // namespace dotforge::animation
