// A command line's pictures and settings into a render job, and what the job has to tell.

#include "CommandLineRequest.h"

#include "CliErrors.h"
#include "PictureIo.h"

#include <stdexcept>

namespace dotforge::cli {

// The job layer finds the clash; this only words it with the command line's spelling and throws.
// No finding means a plain return.
void CheckUsage(const TSettingValues& settings, const TPrintOptions& print,
                const std::string& texture) {
    if (const std::optional<job::TUsage> usage =
            job::UsageProblem(settings, print, !texture.empty()))
        throw EUsageError(job::UsageText(*usage, job::CommandLineSpelling()));
}

// Files are read during this call, but a depth picture from a model or text is not drawn yet: the
// request only carries the means to make it. Without a texture name, request.texture keeps its
// initial state.
job::TRenderRequest RequestFor(const TPictureOptions& pictures, const TSettingValues& settings,
                               const TPrintOptions& print, std::ostream& notes) {
    job::TRenderRequest request;
    request.settings = settings;
    request.print = print;
    request.depth = RenderDepthOf(pictures, notes);
    request.textureName = pictures.texture;
    if (!pictures.texture.empty())
        request.texture = LoadPictureAs(pictures.texture, "texture", notes);
    return request;
}

// Clamp notes are written first, so they appear even when strict ends the run below.
void ReportNotes(const job::TPreparedJob& job, bool strict, std::ostream& notes) {
    const job::TSpelling& spelling = job::CommandLineSpelling();
    for (const job::TClampNote& clamp : job.clamps)
        notes << "dotforge-cli: note: " << job::ClampText(clamp, spelling) << '\n';
    // Warnings are gathered instead of thrown at the first one, so the loop still writes the
    // remaining notes and the user sees all the warnings together.
    std::string errors;
    for (const TViewProblem& problem : job.resolution.problems) {
        const bool warning = problem.severity == TViewSeverity::Warning;
        const std::string text = job::ProblemText(problem, spelling);
        if (warning && strict)
            // One problem a line; whoever reports the error prefixes each line.
            errors += (errors.empty() ? "" : "\n") + text;
        else
            notes << "dotforge-cli: " << (warning ? "warning: " : "note: ") << text << '\n';
    }
    if (!errors.empty()) throw std::runtime_error(errors);
}

} // namespace dotforge::cli
