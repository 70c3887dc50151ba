# The layer's sources that start no process, load no module and call no model or font library:
# the rasteriser and the depth making. The web build (web/CMakeLists.txt) compiles these alone; the
# browser reads models and draws text its own way.
set(DOTFORGE_SCENE_PORTABLE_SOURCES
    BoundingSphere.cpp
    Camera.cpp
    DepthMapping.cpp
    MeshChecks.cpp
    ModelDepth.cpp
    ModelFault.cpp
    Rasteriser.cpp
    ReliefModel.cpp
    TextDepth.cpp
    TextRelief.cpp
    Utf8.cpp
)
