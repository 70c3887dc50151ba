#pragma once

#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/StopToken.h"
#include "scene/Mesh.h"

#include <optional>

namespace dotforge::scene {

inline constexpr int kDefaultBase = 64;
inline constexpr int kDefaultSupersample = 3;
inline constexpr int kMaxSupersample = 8;
inline constexpr double kDefaultFill = 0.9;
inline constexpr double kMaxFill = 2;
inline constexpr double kMinFov = 1;
inline constexpr double kMaxFov = 170;

// How a model is placed in front of the camera. The camera looks along the model's -Z with +Y up
// (after `up` has turned the model's up axis to +Y); the model turns about the centre of its
// bounding sphere: yaw about the vertical axis, then pitch about the horizontal axis, then roll
// about the viewing axis, each counter-clockwise seen from the positive end of its axis.
struct TModelView {
    std::optional<TUpAxis> up = std::nullopt; // empty: the model's natural up axis
    double yaw = 0;                           // degrees
    double pitch = 0;
    double roll = 0;
    double fill = kDefaultFill; // the sphere's diameter over the picture's smaller side, (0, 2]
    std::optional<double> fovDegrees =
        std::nullopt; // vertical field of view, 1..170; empty: orthographic
};

struct TDepthStyle {
    int base = kDefaultBase;               // the value of the farthest visible point, 0..255
    int supersample = kDefaultSupersample; // samples per pixel along each axis, 1..kMaxSupersample
};

// A grey pf24bit picture of the model's depth: 255 at the nearest visible point, style.base at
// the farthest, linear in distance along the viewing axis; 0 where the model is not seen. Throws
// ESceneError for a model without triangles or without extent, and std::invalid_argument for a
// view or style out of range.
TBitmap ModelDepthPicture(const TModel& model, int width, int height, const TModelView& view,
                          const TDepthStyle& style);
// As above, giving up, with nothing, once stop is requested: the drawing looks at it between
// batches of triangles, so that a window closing need not wait for a large model's picture.
std::optional<TBitmap> ModelDepthPicture(const TModel& model, int width, int height,
                                         const TModelView& view, const TDepthStyle& style,
                                         TStopToken stop);

// Distances along the viewing axis, in the model's units. The camera stands at the same distance
// from the bounding sphere whatever the turn, so ranges of several views of one model compare.
struct TDepthRange {
    double nearest = 0;
    double farthest = 0;
};

// The nearest and farthest visible points of this view, as ModelDepthPicture finds them; empty
// when the model is not seen at all. Throws as ModelDepthPicture does.
std::optional<TDepthRange> ModelDepthRange(const TModel& model, int width, int height,
                                           const TModelView& view, const TDepthStyle& style);

// As ModelDepthPicture, but 255 stands for range.nearest and style.base for range.farthest, so
// that the views of a turning model share one grey scale and their depth does not flicker.
TBitmap ModelDepthPicture(const TModel& model, int width, int height, const TModelView& view,
                          const TDepthStyle& style, const TDepthRange& range);

} // namespace dotforge::scene
