// render(): pictures and settings to a stereogram, with the notes and problems the command line
// tells, stopped between rows when the page asks.

#include "Bindings.h"
#include "WebPictures.h"

#include "pixelbuffer/StopToken.h"

namespace dotforge::web {
namespace {

using emscripten::val;

val Problems(const TResolution& resolution) {
    val problems = val::array();
    for (const TViewProblem& problem : resolution.problems) {
        val entry = val::object();
        entry.set("kind", std::string(ViewProblemName(problem.kind)));
        entry.set("severity",
                  std::string(problem.severity == TViewSeverity::Warning ? "warning" : "note"));
        entry.set("message", job::ProblemText(problem, job::KeywordSpelling()));
        problems.call<void>("push", entry);
    }
    return problems;
}

val Notes(const job::TPreparedJob& prepared) {
    val notes = val::array();
    for (const job::TClampNote& clamp : prepared.clamps)
        notes.call<void>("push", job::ClampText(clamp, job::KeywordSpelling()));
    return notes;
}

constexpr int kRowsBetweenStopChecks = 8;

// Kept from render to render: a page that follows every change renders picture after picture of
// one size. Only the worker's own thread renders.
job::TRunner& Runner() {
    static job::TRunner runner;
    return runner;
}

// Puts the picture on the answer; false when stopped. Without guides the picture is made from
// the engine's own rows: one copy of it fewer.
bool SetImage(val& answer, const job::TPreparedJob& prepared, const job::TRenderRequest& request,
              TStopToken stop, const job::TRunProgress& progress, const val& into) {
    if (!request.print.guides)
        return Runner().RunRows(
            prepared, request,
            [&](const TFastDIBVesk& rows) { answer.set("image", PageImage(rows, into)); },
            std::move(stop), progress);
    const std::optional<TPicture> result =
        Runner().Run(prepared, request, std::move(stop), progress);
    if (result) answer.set("image", PageImage(*result->Bitmap(), into));
    return result.has_value();
}

val Rendered(const val& depth, const val& texture, const val& settings, const val& shouldStop,
             const val& into) {
    if (depth.isNull() || depth.isUndefined())
        throw EPageError("TypeError", "render() needs a depth picture");
    const TPageSettings page = ReadPageSettings(settings, "render");
    const job::TRenderRequest request = RequestFor(page, depth, texture);
    const job::TPreparedJob prepared = job::Prepare(request);
    job::CheckOutputSize(prepared, request.print, job::KeywordSpelling());
    TStopSource stop;
    const bool stoppable = shouldStop.typeOf().as<std::string>() == "function";
    // Asked every few rows, not after each: a call out to the page per row took 3 % of an
    // 800 x 600 picture's time, and a few rows take a fraction of a millisecond.
    int rowsSinceAsked = 0;
    const auto checkStop = [&](int) {
        if (!stoppable || ++rowsSinceAsked < kRowsBetweenStopChecks) return;
        rowsSinceAsked = 0;
        if (shouldStop().as<bool>()) stop.request_stop();
    };
    val answer = val::object();
    const bool rendered = SetImage(answer, prepared, request, stop.get_token(), checkStop, into);
    if (!rendered) {
        answer.set("stopped", true);
        return answer;
    }
    answer.set("dpi", prepared.runSettings.DPI);
    answer.set("notes", Notes(prepared));
    answer.set("problems", Problems(prepared.resolution));
    return answer;
}

} // namespace

val RenderPicture(const val& depth, const val& texture, const val& settings, const val& shouldStop,
                  const val& into) {
    try {
        return Rendered(depth, texture, settings, shouldStop, into);
    } catch (...) {
        return ErrorObject(std::current_exception());
    }
}

} // namespace dotforge::web
