#pragma once

#include <pybind11/pybind11.h>

namespace dotforge::python {

namespace py = pybind11;

// One function per exported area, each adding its functions with their docstrings.
void AddErrors(py::module_& module);
void AddRender(py::module_& module);
void AddGeometry(py::module_& module);
void AddGeometryPlot(py::module_& module);
void AddPictureFiles(py::module_& module);
void AddScene(py::module_& module);
void AddReveal(py::module_& module);

} // namespace dotforge::python
