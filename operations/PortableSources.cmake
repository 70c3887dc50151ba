# The operations' tables that every build has, the web module's included; animate's needs the
# animation layer.
set(DOTFORGE_OPERATIONS_PORTABLE_SOURCES
    Operations.cpp
    OptionRows.cpp
    RenderOperation.cpp
    RevealOperation.cpp
    SceneOptions.cpp
)
