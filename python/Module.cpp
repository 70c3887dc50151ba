// The dotforge module: the engine, the picture files and the scene layer for Python scripts.

#include "Bindings.h"
#include "picturefiles/PictureFormats.h"

// Runs once when Python imports the module: it sets the docstring and the version, then hands the
// same module object to one Add function after another, each registering its own part. An
// exception thrown in here makes the import fail. The name given to the macro must match the
// extension's file name, since Python looks for PyInit_dotforge.
PYBIND11_MODULE(dotforge, module) {
    using namespace dotforge::python;
    module.doc() =
        "Dotforge's exact autostereogram engine for numpy arrays.\n\n"
        "render() turns a depth array (lighter is nearer) into a stereogram; geometry() reports "
        "the settings after the engine's clamps and the viewing geometry, and geometry_plot() "
        "draws "
        "it; load() and save() read "
        "and write " +
        dotforge::PictureFormatNames(" and ") +
        " files; depth_from_model() and depth_from_text() make depth arrays from 3D models and "
        "text; reveal() gives the depth back from a stereogram. The same inputs, settings and "
        "seed give exactly the pixels dotforge-cli writes.";
    module.attr("__version__") = DOTFORGE_VERSION;
    AddErrors(module);
    AddRender(module);
    AddGeometry(module);
    AddGeometryPlot(module);
    AddPictureFiles(module);
    AddScene(module);
    AddReveal(module);
}
