#pragma once

#include "BoundingSphere.h"
#include "scene/ModelDepth.h"

#include <array>

namespace dotforge::scene {

// Where a vertex lands: x to the right and y down in pixels, the picture's top-left corner at
// (0, 0); key grows with the distance from the camera, in whatever unit the projection makes
// linear across the screen (the distance itself when orthographic, -1/distance in perspective).
struct TProjected {
    double x = 0;
    double y = 0;
    double key = 0;
};

// Places the model's bounding sphere in the middle of a width x height picture, its diameter
// view.fill of the smaller side, turned as the view says.
class TCamera {
  public:
    TCamera(const TSphere& sphere, TUpAxis up, const TModelView& view, int width, int height);

    TProjected Project(TVec3f vertex) const;
    // The distance along the viewing axis that a key stands for.
    double DistanceOfKey(double key) const { return perspective_ ? -1 / key : key; }

  private:
    using TMatrix = std::array<std::array<double, 3>, 3>;

    TSphere sphere_;
    TMatrix turn_{};
    double centreX_ = 0;
    double centreY_ = 0;
    bool perspective_ = false;
    double pixelsPerUnit_ = 0; // orthographic
    double focalPixels_ = 0;   // perspective
    double eyeDistance_ = 0;   // perspective: from the sphere's centre
};

} // namespace dotforge::scene
