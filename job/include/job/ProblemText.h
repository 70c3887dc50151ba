#pragma once

#include "engine/Resolution.h"
#include "engine/SettingRules.h"
#include "engine/Viewability.h"

#include <string>

namespace dotforge::job {

// How a front end names the settings in its messages: the command line "--max-depth 14",
// Python "max_depth=14".
struct TSpelling {
    std::string (*name)(TSetting setting);
    std::string (*withValue)(TSetting setting, const std::string& value);
    const char* listSeparator; // between the settings of a list of them
};

const TSpelling& CommandLineSpelling();
const TSpelling& KeywordSpelling();

// The problem in plain English, naming the settings to change.
std::string ProblemText(const TViewProblem& problem, const TSpelling& spelling);

// The names the user gave the pictures, for the messages; empty for a picture made or given
// without a name.
struct TPictureNames {
    std::string depth;
    std::string texture;
};

// The engine's own message, then after a colon what caused it in settings a user can change:
// "Division by zero: --separation 0 leaves no pattern width". A cause that cannot be named gets
// the settings in force.
std::string FailureText(const TResolveFailure& failure, const TSpelling& spelling,
                        const TPictureNames& pictures);

} // namespace dotforge::job
