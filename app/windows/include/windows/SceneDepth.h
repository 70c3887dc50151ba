#pragma once

#include <QString>

namespace dotforge {

// The open dialog's entry for the models the depth box takes: "Modelos 3D (*.OBJ,...)|...".
QString ModelFilter();

// Whether the file is one of those models, by its extension in any letter case.
bool IsModelFile(const QString& fileName);

} // namespace dotforge
