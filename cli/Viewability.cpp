/*
 * Turns the engine's viewability problems into printed lines or, under strict, into one exception.
 * Notes are printed even under strict, and nothing is thrown until the whole list has been read.
 */
#include "Viewability.h"

#include "engine/Errors.h"

#include <stdexcept>
#include <string>

namespace dotforge::cli {

std::vector<TViewProblem> ViewabilityOf(const TStereogram& engine) {
    try {
        return ViewabilityProblems(engine.Settings(), engine.CheckedGeometry());
    } catch (const EStereogramError&) {
        // Only the engine's own errors count as no problems; other exceptions go on to the caller.
        return {};
    }
}

void ReportViewability(const TStereogram& engine, bool strict, std::ostream& out) {
    std::string errors;
    for (const TViewProblem& problem : ViewabilityOf(engine)) {
        const bool warning = problem.severity == TViewSeverity::Warning;
        if (warning && strict)
            // One problem a line; whoever reports the error prefixes each line.
            errors += (errors.empty() ? "" : "\n") + problem.message;
        else
            out << "dotforge-cli: " << (warning ? "warning: " : "note: ") << problem.message
                << '\n';
    }
    // Notes alone leave `errors` empty, so they never stop a strict run.
    if (!errors.empty()) throw std::runtime_error(errors);
}

} // namespace dotforge::cli
