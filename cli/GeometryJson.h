#pragma once

#include "job/GeometryReport.h"

#include <string>
#include <vector>

namespace dotforge::cli {

// The geometry report as one JSON object, one key a line. Doubles are written in their shortest
// form that reads back to the same bits.
std::string GeometryJson(const std::vector<job::TReportEntry>& report);

} // namespace dotforge::cli
