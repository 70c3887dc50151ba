// Keywords to settings through the render job's reader (job/KeywordReader.h), which checks them as
// the command line checks its options; here only how Python's values answer it.

#include "RunKeywords.h"

#include "pixelbuffer/ThreadCount.h"

#include <optional>

namespace dotforge::python {
namespace {

// A keyword's value as the job's reader asks for it; every mistake is a ValueError that shows the
// value as Python writes it.
class TPythonValue : public job::TKeywordValue {
  public:
    explicit TPythonValue(py::handle value) : value_(value) {}

    bool Absent() const override { return value_.is_none(); }

    job::TWholeValue Whole() const override {
        // bool is an int to Python, but True for a size is a mistake, not a 1.
        if (py::isinstance<py::bool_>(value_) || !PyIndex_Check(value_.ptr())) return {};
        const auto number = py::reinterpret_steal<py::int_>(PyNumber_Index(value_.ptr()));
        const long long whole = PyLong_AsLongLong(number.ptr());
        const bool overflow = whole == -1 && PyErr_Occurred();
        if (overflow) PyErr_Clear();
        return {true, overflow, whole};
    }

    std::optional<double> Number() const override {
        const bool number = py::isinstance<py::float_>(value_) ||
                            (PyIndex_Check(value_.ptr()) && !py::isinstance<py::bool_>(value_)) ||
                            py::hasattr(value_, "__float__");
        if (!number || py::isinstance<py::str>(value_)) return std::nullopt;
        const double inches = PyFloat_AsDouble(value_.ptr());
        if (PyErr_Occurred()) {
            PyErr_Clear();
            return std::nullopt;
        }
        return inches;
    }

    std::optional<bool> Flag() const override {
        if (!py::isinstance<py::bool_>(value_) &&
            !py::isinstance(value_, py::module_::import("numpy").attr("bool_")))
            return std::nullopt;
        return value_.cast<bool>();
    }

    std::optional<std::string> Text() const override {
        if (!py::isinstance<py::str>(value_)) return std::nullopt;
        return value_.cast<std::string>();
    }

  private:
    void Raise(job::TKeywordFault, const std::string& name, const std::string& why) const override {
        throw py::value_error(name + "=" + py::repr(value_).cast<std::string>() + " " + why);
    }

    py::handle value_;
};

} // namespace

TRunKeywords ReadRunKeywords(const py::kwargs& keywords, const char* function) {
    TRunKeywords run;
    for (const auto& [key, value] : keywords) {
        const auto name = key.cast<std::string>();
        if (!job::ReadKeyword(name, TPythonValue(value), {"True", "False"}, run))
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                                 name + "'");
    }
    return run;
}

std::string RunKeywordsDoc() {
    std::string doc;
    const auto add = [&doc](const std::string& name, const std::string& kind,
                            const std::string& text) {
        const py::object fill = py::module_::import("textwrap").attr("fill");
        doc += fill(name + " (" + kind + "): " + text, py::arg("width") = 78,
                    py::arg("break_on_hyphens") = false, py::arg("initial_indent") = "    ",
                    py::arg("subsequent_indent") = "        ")
                   .cast<std::string>() +
               "\n";
    };
    for (const TSettingRule& rule : SettingRules()) {
        std::string kind;
        switch (rule.type) {
        case TSettingType::Choice:
            kind = "str: " + job::ChoiceNames(rule);
            break;
        case TSettingType::Whole:
            kind = rule.unit.empty() ? "int" : "int, " + rule.unit;
            break;
        case TSettingType::Distance:
            kind = "float, " + rule.unit;
            break;
        case TSettingType::Flag:
            kind = "bool";
            break;
        }
        add(job::KeywordName(rule.key), kind, rule.description);
    }
    add("paper", "str: " + job::PaperNames() + ", each with ':landscape' to turn it",
        "Output the size of a sheet: width and height are its sides in inches times the DPI, "
        "rounded; implies large; in place of width and height");
    add("fit", "bool",
        "Scale the depth picture, keeping its shape, to the largest size that fits the output "
        "(smooth filter); without it, it is centred as it is");
    add("scale_texture", "bool",
        "textured: scale the texture so that its width is the pattern width that the distances "
        "and DPI give (pixels), its height in proportion");
    add("seed", "int, 0..4294967295",
        "Random generator state at the start; the same inputs and seed give the same pixels "
        "(default: from the clock)");
    add("guides", "bool or str: 'top', 'bottom'",
        "Add a white band of DPI/4 rows with two black dots, as far apart as the far plane "
        "repeats, to converge on: above the picture (True or 'top') or below it");
    add("threads", "int, 0.." + std::to_string(kMaxThreads),
        "Rows rendered at once; 0 or None takes every core. The pixels are the same for any "
        "count");
    return doc;
}

} // namespace dotforge::python
