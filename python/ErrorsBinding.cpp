// Engine and scene failures become dotforge.Error with their own message; bad arguments are
// raised as ValueError and TypeError where they are found, file failures as OSError.

#include "Bindings.h"

#include "engine/Errors.h"
#include "scene/SceneErrors.h"

namespace dotforge::python {

void AddErrors(py::module_& module) {
    static py::exception<EStereogramError> error(module, "Error", PyExc_RuntimeError);
    error.doc() = "The engine or the scene layer could not do what was asked; the message says "
                  "why, in the words the command-line tool uses.";
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) std::rethrow_exception(raised);
        } catch (const EStereogramError& failure) {
            PyErr_SetString(error.ptr(), failure.what());
        } catch (const scene::ESceneError& failure) {
            PyErr_SetString(error.ptr(), failure.what());
        }
    });
}

} // namespace dotforge::python
