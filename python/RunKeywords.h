#pragma once

#include "job/KeywordReader.h"

#include <pybind11/pybind11.h>

#include <string>

namespace dotforge::python {

namespace py = pybind11;

// What render() and geometry() take as keywords: the engine's settings under the command line's
// long names with underscores, and what a run needs beyond them.
using TRunKeywords = job::TKeywordSettings;

// A keyword set to None counts as not given. Raises TypeError for a keyword neither function
// knows and ValueError for a value of the wrong kind or out of range, naming the keyword.
TRunKeywords ReadRunKeywords(const py::kwargs& keywords, const char* function);

// The keywords with their units, ranges and initial values, for the docstrings.
std::string RunKeywordsDoc();

// How a docstring names an option's Python type and range: "int, 0..1024".
std::string KeywordKind(const ops::TOption& row);
// One keyword's entry in a docstring, wrapped and indented.
std::string DocLine(const std::string& name, const std::string& kind, const std::string& text);

} // namespace dotforge::python
