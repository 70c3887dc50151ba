# The layer's sources that call no codec library and no operating system service: the resampler
# the render job uses (stb's, compiled from its header) and the density a PNG file states. The web
# build (web/CMakeLists.txt) compiles these alone.
set(DOTFORGE_PICTUREFILES_PORTABLE_SOURCES PhysicalSize.cpp PictureScaling.cpp StbResize.cpp)

# The layer from its portable sources, for a build that has only those (web/); the caller gives
# the folder that holds stb/stb_image_resize.h. The layer's own headers stay its own.
function(dotforge_add_portable_picturefiles name stb_folder)
    set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    list(TRANSFORM DOTFORGE_PICTUREFILES_PORTABLE_SOURCES PREPEND ${folder}/ OUTPUT_VARIABLE sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${folder}/include PRIVATE ${folder})
    target_include_directories(${name} SYSTEM PRIVATE ${stb_folder})
    target_link_libraries(${name} PUBLIC pixelbuffer)
    # stb's code, not ours: its warnings are not ours either.
    set_source_files_properties(${folder}/StbResize.cpp PROPERTIES COMPILE_OPTIONS -w)
endfunction()
