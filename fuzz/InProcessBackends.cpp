// The fuzz targets compile the model and font code in, so there is no module to load.

#include "SceneBackends.h"

namespace dotforge::scene {

void LoadSceneBackends() {}

} // namespace dotforge::scene
