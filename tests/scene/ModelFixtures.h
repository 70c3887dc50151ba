#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace dotforge::scenetest {

// A small triangle mesh as a test writes it out; positions in the file's own axes.
struct TFixtureMesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<unsigned, 3>> triangles;
};

// An axis-aligned box from -half to +half.
TFixtureMesh Box(float halfX, float halfY, float halfZ);
// A UV sphere of the given radius around the origin.
TFixtureMesh Sphere(float radius, int rings, int segments);

// The bytes of a file holding the mesh, in one of: obj, stl (ASCII), stlb (binary STL), ply,
// off, gltf (buffer as a data URI), glb, dae, 3mf (a stored zip).
std::string ModelFileBytes(const TFixtureMesh& mesh, const std::string& format);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace dotforge::scenetest
