#pragma once

#include "scene/SceneErrors.h"

#include <QString>

namespace dotforge {

// What the window says when a model file cannot be read: which file, that it could not be read and,
// as far as the reader could tell, why, in Spanish; then the reader's own words, for whoever wants
// the detail.
QString ModelErrorText(const QString& fileName, const scene::ESceneError& error);

} // namespace dotforge
