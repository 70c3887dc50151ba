# The picture and animation codecs (libjpeg, libpng, zlib, libdeflate, stb, libwebp, giflib,
# libimagequant) are a dozen shared libraries that the dynamic loader would map and relocate at
# every start: a millisecond and a half of a small render on the command line. A program that sets
# the target property DOTFORGE_STATIC_CODECS links their archives, which Debian's -dev packages
# ship, instead. The layers name their codecs through dotforge_link_codec, so the choice is the
# linking program's; the Python module and the desktop program keep the shared libraries.

set(DOTFORGE_STATIC_CODECS_WANTED "$<BOOL:$<TARGET_PROPERTY:DOTFORGE_STATIC_CODECS>>")

# Links `target` to `shared` (an imported target), or, for programs that want the codecs linked
# in, to the ARCHIVES named (in link order) and the system LIBRARIES these need in turn.
function(dotforge_link_codec target shared)
    cmake_parse_arguments(PARSE_ARGV 2 codec "" "" "ARCHIVES;LIBRARIES")
    target_link_libraries(${target} PRIVATE "$<$<NOT:${DOTFORGE_STATIC_CODECS_WANTED}>:${shared}>")
    foreach(archive IN LISTS codec_ARCHIVES)
        string(MAKE_C_IDENTIFIER "DOTFORGE_ARCHIVE_${archive}" variable)
        find_library(${variable} NAMES ${archive} REQUIRED)
        target_link_libraries(${target} PRIVATE
            "$<${DOTFORGE_STATIC_CODECS_WANTED}:${${variable}}>")
    endforeach()
    foreach(library IN LISTS codec_LIBRARIES)
        target_link_libraries(${target} PRIVATE "$<${DOTFORGE_STATIC_CODECS_WANTED}:${library}>")
    endforeach()
endfunction()
