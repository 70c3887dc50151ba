# The layer's sources that load no module: the web build (web/CMakeLists.txt) compiles these alone.
set(DOTFORGE_BASE_PORTABLE_SOURCES Utf8.cpp)

# The layer from its portable sources, for a build that has only those (web/).
function(dotforge_add_portable_base name)
    list(TRANSFORM DOTFORGE_BASE_PORTABLE_SOURCES PREPEND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/
        OUTPUT_VARIABLE sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/include)
endfunction()
