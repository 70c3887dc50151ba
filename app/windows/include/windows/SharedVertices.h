#pragma once

#include "scene/Mesh.h"

namespace dotforge {

// The model with each position kept once and its triangles pointing at it, in the order the
// positions first come. Files such as STL repeat a vertex for every triangle that has it, six
// times over in a closed mesh, and every view turned by hand works through them all. The
// pictures stay the same to the bit: they are drawn from the same positions, and the first of
// equal farthest points is still the first.
scene::TModel WithSharedVertices(scene::TModel model);

} // namespace dotforge
