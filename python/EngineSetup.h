#pragma once

#include "RunKeywords.h"
#include "engine/Stereogram.h"

#include <pybind11/pybind11.h>

namespace dotforge::python {

// The arrays and settings into the engine in the command line's order: the size limit first (so
// that a large depth picture may grow the output), the pictures, then the settings through
// ApplySettings. None for a picture leaves it out.
void SetUpEngine(TStereogram& engine, const TRunKeywords& keywords, py::handle depth,
                 py::handle texture);

} // namespace dotforge::python
