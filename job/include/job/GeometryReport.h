#pragma once

#include "job/ProblemText.h"
#include "job/RenderJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dotforge::job {

struct TReportProblem {
    std::string kind;     // "pattern-too-wide"
    std::string severity; // "warning" or "note"
    std::string message;
};

// One value of the report: null (a number no JSON holds, a paper not given), a whole number, a
// floating number, a flag, a name, the separation table or the problems.
struct TReportValue {
    enum class TType : std::uint8_t { Null, Whole, Number, Flag, Name, Table, Problems };

    TReportValue() = default;
    TReportValue(std::int32_t value) : type(TType::Whole), whole(value) {}
    TReportValue(double value) : type(TType::Number), number(value) {}
    TReportValue(bool value) : type(TType::Flag), flag(value) {}
    TReportValue(std::string value) : type(TType::Name), name(std::move(value)) {}
    TReportValue(std::vector<std::int32_t> value) : type(TType::Table), table(std::move(value)) {}
    TReportValue(std::vector<TReportProblem> value)
        : type(TType::Problems), problems(std::move(value)) {}

    TType type = TType::Null;
    std::int32_t whole = 0;
    double number = 0;
    bool flag = false;
    std::string name;
    std::vector<std::int32_t> table;
    std::vector<TReportProblem> problems;
};

struct TReportEntry {
    const char* key;
    TReportValue value;
};

// The settings after the engine's clamps, the geometry derived from them, the print choices and
// the problems, in the one order every front end reports them (dotforge-cli geometry prints
// them as JSON, Python returns them as a dict); what was made in place of a depth picture file
// follows.
std::vector<TReportEntry> GeometryReport(const TPreparedJob& job, const TPrintChoices& print,
                                         const TSpelling& spelling);

} // namespace dotforge::job
