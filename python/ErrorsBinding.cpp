// Engine and scene failures become dotforge.Error with their own message; bad arguments are
// raised as ValueError and TypeError where they are found, file failures as OSError. A failure
// that a setting's writer raised also carries the setting, the value written and its range, so
// that a script can act on it without reading the message.

#include "Bindings.h"

#include "engine/Errors.h"
#include "engine/SettingRules.h"
#include "job/KeywordReader.h"
#include "job/RenderJob.h"
#include "scene/SceneErrors.h"

namespace dotforge::python {
namespace {

const TSettingRule* RuleOf(TSetting setting) {
    for (const TSettingRule& rule : SettingRules())
        if (rule.id == setting) return &rule;
    return nullptr;
}

// The error with its message and, where a setting's writer raised, that setting as data.
py::object ErrorFor(const py::object& type, const char* message, const TResolveFailure* failure) {
    py::object error = type(message);
    py::object setting = py::none(), value = py::none(), low = py::none(), high = py::none();
    if (failure != nullptr && failure->writer) {
        if (const TSettingRule* rule = RuleOf(*failure->writer)) {
            setting = py::str(job::KeywordName(rule->key));
            if (rule->range) {
                low = py::float_(static_cast<double>(rule->range->low));
                if (rule->range->high != limits::kNoLimit)
                    high = py::float_(static_cast<double>(rule->range->high));
            }
        }
        // Only the separation's writer raises; the value it was given is kept with the failure.
        if (*failure->writer == TSetting::Separation) {
            value = py::int_(failure->separation);
            low = py::float_(1.0);
        }
    }
    error.attr("setting") = setting;
    error.attr("value") = value;
    error.attr("low") = low;
    error.attr("high") = high;
    return error;
}

} // namespace

void AddErrors(py::module_& module) {
    static py::exception<EStereogramError> error(module, "Error", PyExc_RuntimeError);
    error.doc() = "The engine or the scene layer could not do what was asked; the message says "
                  "why, in the words the command-line tool uses. Where a setting's value is the "
                  "cause, setting names it as a keyword, value is the value given and low and "
                  "high its range (None where it has no such end); otherwise all four are None.";
    for (const char* field : {"setting", "value", "low", "high"})
        error.attr(field) = py::none();
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) std::rethrow_exception(raised);
        } catch (const job::EJobFailure& failure) {
            PyErr_SetObject(error.ptr(), ErrorFor(error, failure.what(), &failure.Failure()).ptr());
        } catch (const EStereogramError& failure) {
            PyErr_SetObject(error.ptr(), ErrorFor(error, failure.what(), nullptr).ptr());
        } catch (const scene::ESceneError& failure) {
            PyErr_SetObject(error.ptr(), ErrorFor(error, failure.what(), nullptr).ptr());
        }
    });
}

} // namespace dotforge::python
