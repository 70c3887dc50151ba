#pragma once

#include <QString>

#include <chrono>

namespace dotforge {

// The open dialog's entry for the models the depth box takes: "Modelos 3D (*.OBJ,...)|...".
QString ModelFilter();

// Whether the file is one of those models, by its extension in any letter case.
bool IsModelFile(const QString& fileName);

// A model reader still busy after this has hung; a million triangles load in about a second.
inline constexpr std::chrono::seconds kModelTimeLimit{30};

} // namespace dotforge
