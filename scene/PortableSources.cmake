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
)

# The layer from its portable sources, for a build that has only those (web/); it needs the base
# layer's portable part, as `base`. The layer's own headers stay its own.
function(dotforge_add_portable_scene name)
    set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    list(TRANSFORM DOTFORGE_SCENE_PORTABLE_SOURCES PREPEND ${folder}/ OUTPUT_VARIABLE sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${folder}/include PRIVATE ${folder})
    target_link_libraries(${name} PUBLIC pixelbuffer PRIVATE base)
endfunction()
