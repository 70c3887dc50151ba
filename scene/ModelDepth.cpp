/*
 * Turns a model into a grey depth picture, or into the range of depths it shows. Each entry point
 * goes through SampleModel, which checks the arguments, fits a camera to the model's bounding
 * sphere, projects the vertices and rasterises the triangles. The samples travel on with the
 * camera that took them, since both are needed to map keys to greys or to a range. Frames that
 * must share one grey scale take a range from the caller instead of finding their own.
 */
#include "scene/ModelDepth.h"

#include "Camera.h"
#include "DepthMapping.h"
#include "Rasteriser.h"
#include "pixelbuffer/BigAllocator.h"
#include "scene/SceneErrors.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dotforge::scene {
namespace {

void CheckArguments(int width, int height, const TModelView& view, const TDepthStyle& style) {
    if (width < 1 || height < 1) throw std::invalid_argument("the picture has no pixels");
    if (style.base < 0 || style.base > 255) throw std::invalid_argument("base is not 0..255");
    if (style.supersample < 1 || style.supersample > kMaxSupersample)
        throw std::invalid_argument("supersample is not 1..8");
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well;
    // the field of view below is tested the same way, but only when one is given.
    if (!(view.fill > 0 && view.fill <= kMaxFill))
        throw std::invalid_argument("fill is not in (0, 2]");
    if (view.fovDegrees && !(*view.fovDegrees >= kMinFov && *view.fovDegrees <= kMaxFov))
        throw std::invalid_argument("the field of view is not 1..170 degrees");
    if (!std::isfinite(view.yaw) || !std::isfinite(view.pitch) || !std::isfinite(view.roll))
        throw std::invalid_argument("a turn is not a finite number of degrees");
}

// A sphere of no size, or one so small or large that the scale to pixels overflows, leaves
// nothing to draw.
void CheckExtent(const TSphere& sphere) {
    const double scale = 1 / sphere.radius;
    // A radius of 0 fails the first test, and so does NaN; a huge radius fails the last one, where
    // its square becomes infinite.
    if (!(sphere.radius > 0) || !std::isfinite(scale) ||
        !std::isfinite(sphere.radius * sphere.radius))
        throw ESceneError("the model has no extent: all its vertices lie at one point");
}

// The model's samples in this view, with the camera that took them.
struct TModelSamples {
    TCamera camera;
    TDepthSamples samples;
};

// Nothing once stop is requested.
std::optional<TModelSamples> SampleModel(const TModel& model, int width, int height,
                                         const TModelView& view, const TDepthStyle& style,
                                         TStopToken stop = {}) {
    CheckArguments(width, height, view, style);
    // Comes before BoundingSphere, so that the sphere is taken over at least one vertex.
    if (model.mesh.triangles.empty() || model.mesh.vertices.empty())
        throw ESceneError("the model has no triangles to draw");
    const TSphere sphere = BoundingSphere(model.mesh.vertices);
    CheckExtent(sphere);
    // An up axis set in the view overrides the model's own.
    const TCamera camera(sphere, view.up.value_or(model.up), view, width, height);
    // One entry per vertex in the same order, because the triangles' indices are used on this
    // array unchanged.
    std::vector<TProjected, TBigAllocator<TProjected>> projected;
    projected.reserve(model.mesh.vertices.size());
    for (const TVec3f v : model.mesh.vertices)
        projected.push_back(camera.Project(v));
    std::optional<TDepthSamples> samples =
        Rasterise(projected, model.mesh.triangles, width, height, style.supersample, stop);
    if (!samples) return std::nullopt;
    return TModelSamples{camera, std::move(*samples)};
}

// A picture of the far plane alone would pass for a result. A turning model may well leave a
// frame empty (a flat tile edge-on), so only the single picture is held to this.
void CheckSomethingCovered(const TDepthSamples& samples) {
    // Stops at the first covered sample, so the whole grid is scanned only when the picture is
    // empty.
    for (const float key : samples.keys)
        if (samples.Covered(key)) return;
    throw ESceneError("the model covers no pixel of the picture: at this size it is smaller than "
                      "a pixel, or it is seen edge-on");
}

} // namespace

TBitmap ModelDepthPicture(const TModel& model, int width, int height, const TModelView& view,
                          const TDepthStyle& style) {
    // Dereferencing relies on a default token never asking for a stop: SampleModel returns nothing
    // only for a stop and throws on every failure it finds itself.
    return *ModelDepthPicture(model, width, height, view, style, TStopToken{});
}

std::optional<TBitmap> ModelDepthPicture(const TModel& model, int width, int height,
                                         const TModelView& view, const TDepthStyle& style,
                                         TStopToken stop) {
    const std::optional<TModelSamples> sampled =
        SampleModel(model, width, height, view, style, std::move(stop));
    if (!sampled) return std::nullopt;
    // Must follow the test for a stop, as there are no samples to look at before it.
    CheckSomethingCovered(sampled->samples);
    return GreyDepthPicture(sampled->samples, sampled->camera, style.base);
}

std::optional<TDepthRange> ModelDepthRange(const TModel& model, int width, int height,
                                           const TModelView& view, const TDepthStyle& style) {
    // The coverage check is left out here, so a frame with nothing in it does not throw.
    const TModelSamples sampled = *SampleModel(model, width, height, view, style);
    return VisibleRange(sampled.samples, sampled.camera);
}

// Greys follow the given range rather than this view's own depths, and an empty frame is let
// through.
TBitmap ModelDepthPicture(const TModel& model, int width, int height, const TModelView& view,
                          const TDepthStyle& style, const TDepthRange& range) {
    const TModelSamples sampled = *SampleModel(model, width, height, view, style);
    return GreyDepthPicture(sampled.samples, sampled.camera, style.base, range);
}

} // namespace dotforge::scene
