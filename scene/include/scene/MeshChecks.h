#pragma once

#include "scene/Mesh.h"

#include <string>

namespace dotforge::scene {

// Throws ESceneError naming the model when it has no triangles or a coordinate that is not
// finite. (All vertices at one point shows only in the bounding sphere.)
void CheckMesh(const TMesh& mesh, const std::string& name);

} // namespace dotforge::scene
