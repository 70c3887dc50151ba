/*
 * Refuses a mesh that has nothing to draw, by throwing an ESceneError.
 */
#include "scene/MeshChecks.h"

#include "scene/SceneErrors.h"

#include <algorithm>
#include <cmath>

namespace dotforge::scene {

void CheckMesh(const TMesh& mesh, const std::string& name) {
    if (mesh.triangles.empty())
        throw ESceneError("model " + name + " has no triangles to draw",
                          TModelFault::NothingToDraw);
    // Looks at all vertices, also those no triangle uses, so one stray NaN or infinity refuses the
    // model. An empty vertex list passes this test.
    const bool finite = std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](TVec3f v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    });
    if (!finite)
        throw ESceneError("model " + name + " has vertex coordinates that are not finite numbers",
                          TModelFault::NothingToDraw);
}

} // namespace dotforge::scene
