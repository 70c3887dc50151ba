#pragma once

#include "Shapes.h"

#include <filesystem>
#include <string>

namespace modelgen {

// Through assimp's exporter; format is its id ("stlb", "glb2", "3mf", "plyb", "collada").
// Throws std::runtime_error with the exporter's reason.
void ExportShape(const TShape& shape, const std::filesystem::path& path, const std::string& format);
// Wavefront OBJ, positions and faces only: the exporter's own adds normal indices to every face.
void WriteObj(const TShape& shape, const std::filesystem::path& path);
// Object File Format, which assimp reads but does not write.
void WriteOff(const TShape& shape, const std::filesystem::path& path);

} // namespace modelgen
