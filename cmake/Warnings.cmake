# Our own targets link this to build warning-free; third-party code never sees it.
add_library(dotforge_warnings INTERFACE)
target_compile_options(dotforge_warnings INTERFACE -Wall -Wextra -Werror)
