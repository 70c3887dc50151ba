# Our own targets link this to build warning-free; third-party code never sees it.
# Warnings stop the build only where we check it (the presets and CI): a newer compiler's new
# warning must not stop a user's build of a release.
option(DOTFORGE_WERROR "Treat warnings in our own code as errors" OFF)
add_library(dotforge_warnings INTERFACE)
target_compile_options(dotforge_warnings INTERFACE -Wall -Wextra $<$<BOOL:${DOTFORGE_WERROR}>:-Werror>)
