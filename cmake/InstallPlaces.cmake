# Where the programs find the modules and the model reader they load at run time. A build for
# installing (DOTFORGE_PACKAGING, the release preset) looks only where `cmake --install` and the
# packages put them, so that no path of the build machine is left in what is installed; the other
# builds look in their build folder, where the tests run them.

include(GNUInstallDirs)

option(DOTFORGE_PACKAGING
    "Build for installing: the programs find their modules in the installed folder only" OFF)

# The reader and the modules are private to the programs, so they live in a folder of their own.
set(DOTFORGE_MODULE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/dotforge")
set(DOTFORGE_MODULE_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/dotforge")
set(DOTFORGE_SAMPLES_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/dotforge/samples")

# The name desktops know the program by: its desktop entry, icon and metainfo are named after it,
# and the window tells it, so that desktops group the window under the entry.
set(DOTFORGE_APP_ID org.dotforge.Dotforge)

# Sets `variable` to the path, as a C string literal's contents, where the programs load `target`.
function(dotforge_module_path variable target)
    if(DOTFORGE_PACKAGING)
        set(${variable} "${DOTFORGE_MODULE_DIR}/$<TARGET_FILE_NAME:${target}>" PARENT_SCOPE)
    else()
        set(${variable} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    endif()
endfunction()
