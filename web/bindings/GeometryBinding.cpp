// geometry(): the report dotforge-cli geometry prints, as an object with the same keys.

#include "Bindings.h"

#include "job/GeometryReport.h"

namespace dotforge::web {
namespace {

using emscripten::val;

// Turns one report entry into its JavaScript counterpart. The type tag decides which member is
// read; the members of the other kinds are ignored.
val Value(const job::TReportValue& value) {
    using TType = job::TReportValue::TType;
    switch (value.type) {
    case TType::Null:
        return val::null();
    case TType::Whole:
        return val(value.whole);
    case TType::Number:
        return val(value.number);
    case TType::Flag:
        return val(value.flag);
    case TType::Name:
        return val(value.name);
    // Copied entry by entry into a plain JavaScript array, so it stays valid after the C++ report
    // is gone: entries 3 and 5 become [3, 5].
    case TType::Table: {
        val table = val::array();
        for (const std::int32_t entry : value.table)
            table.call<void>("push", entry);
        return table;
    }
    // The keys are capitalised here, unlike the lower-case kind, severity and message that
    // render() gives its problems.
    case TType::Problems: {
        val problems = val::array();
        for (const job::TReportProblem& problem : value.problems) {
            val entry = val::object();
            entry.set("Kind", problem.kind);
            entry.set("Severity", problem.severity);
            entry.set("Message", problem.message);
            problems.call<void>("push", entry);
        }
        return problems;
    }
    }
    // Reached only by a type outside the cases above. With no default label, a compiler can warn
    // when a new TType has no case.
    return val::null();
}

// Does the work and lets failures out as exceptions, which GeometryOf turns into an error object.
// Unlike render(), it does not itself refuse a missing depth picture: RequestFor passes that on as
// an absent one.
val Report(const val& depth, const val& texture, const val& settings) {
    const TPageSettings page = ReadPageSettings(settings, "geometry");
    const job::TRenderRequest request = RequestFor(page, depth, texture);
    const job::TPreparedJob prepared = job::Prepare(request);
    // Raises what a run would raise where the settings give no geometry.
    job::CheckGeometry(prepared, job::KeywordSpelling());
    val report = val::object();
    for (const job::TReportEntry& entry :
         job::GeometryReport(prepared, request.print, job::KeywordSpelling()))
        report.set(entry.key, Value(entry.value));
    return report;
}

} // namespace

val GeometryOf(const val& depth, const val& texture, const val& settings) {
    try {
        return Report(depth, texture, settings);
    } catch (...) {
        return ErrorObject(std::current_exception());
    }
}

} // namespace dotforge::web
