#pragma once

#include "RunKeywords.h"
#include "job/RenderJob.h"

#include <pybind11/pybind11.h>

namespace dotforge::python {

// The render job of a call: the arrays as pictures (both checked before either is used, so a
// bad texture costs no depth copy), the keywords, problems worded with the keywords. None for a
// picture leaves it out. Raises ValueError for choices that cannot work together.
job::TRenderRequest RequestFor(const TRunKeywords& keywords, py::handle depth, py::handle texture);

} // namespace dotforge::python
