// Keywords to settings through the render job's reader (job/KeywordReader.h), which checks them as
// the command line checks its options; here only how Python's values answer it.

#include "RunKeywords.h"

#include <optional>

namespace dotforge::python {
namespace {

// A keyword's value as the job's reader asks for it; every mistake is a ValueError that shows the
// value as Python writes it.
class TPythonValue : public job::TKeywordValue {
  public:
    // The handle takes no reference. That is enough because the object is a temporary in
    // ReadRunKeywords and the keyword dict keeps the value alive for that long.
    explicit TPythonValue(py::handle value) : value_(value) {}

    bool Absent() const override { return value_.is_none(); }

    job::TWholeValue Whole() const override {
        // bool is an int to Python, but True for a size is a mistake, not a 1.
        if (py::isinstance<py::bool_>(value_) || !PyIndex_Check(value_.ptr())) return {};
        // PyNumber_Index returns a new reference, which reinterpret_steal takes over. It also
        // turns other integer types, such as numpy's, into a Python int.
        const auto number = py::reinterpret_steal<py::int_>(PyNumber_Index(value_.ptr()));
        const long long whole = PyLong_AsLongLong(number.ptr());
        // -1 is both a valid result and the error mark, so the error state decides: -1 gives
        // whole=-1 without overflow, while 2**63 also gives -1 but with an error pending, and so
        // counts as overflow.
        const bool overflow = whole == -1 && PyErr_Occurred();
        // The overflow is reported through the returned value; an error left pending would surface
        // in some later, unrelated Python call.
        if (overflow) PyErr_Clear();
        return {true, overflow, whole};
    }

    std::optional<double> Number() const override {
        const bool number = py::isinstance<py::float_>(value_) ||
                            (PyIndex_Check(value_.ptr()) && !py::isinstance<py::bool_>(value_)) ||
                            py::hasattr(value_, "__float__");
        // A str is turned away even where its class offers __float__, as a subclass can, so text
        // is not parsed as a number.
        if (!number || py::isinstance<py::str>(value_)) return std::nullopt;
        const double inches = PyFloat_AsDouble(value_.ptr());
        // The conversion can still fail, for example for 10**400, which no double can hold. The
        // Python error is dropped and the value counts as no number.
        if (PyErr_Occurred()) {
            PyErr_Clear();
            return std::nullopt;
        }
        return inches;
    }

    std::optional<bool> Flag() const override {
        // numpy's bool is a type of its own and not a subclass of Python's, so it is tested
        // separately; the result of comparing array elements is thus accepted. The ints 0 and 1
        // are not flags.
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
        // repr keeps the quotes of a str, so a message shows dpi='72' for text and dpi=72 for a
        // number.
        throw py::value_error(name + "=" + py::repr(value_).cast<std::string>() + " " + why);
    }

    py::handle value_;
};

} // namespace

TRunKeywords ReadRunKeywords(const py::kwargs& keywords, const char* function) {
    TRunKeywords run;
    for (const auto& [key, value] : keywords) {
        const auto name = key.cast<std::string>();
        // The reader fills run in place, one keyword at a time in the order of the call, and
        // returns false for a name it does not know. The function's name is put in by hand so the
        // message reads like Python's own.
        if (!job::ReadKeyword(name, TPythonValue(value), {"True", "False"}, run))
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                                 name + "'");
    }
    return run;
}

namespace {

std::string Quoted(const std::vector<std::string>& names) {
    std::string quoted;
    for (const std::string& name : names)
        quoted += (quoted.empty() ? "'" : ", '") + name + "'";
    return quoted;
}

} // namespace

std::string KeywordKind(const ops::TOption& row) {
    switch (row.type) {
    case ops::TOptionType::Flag:
        return "bool";
    case ops::TOptionType::Whole:
        // A Whole row must have a range, as it is dereferenced untested; a Real row may go without
        // one.
        return "int, " + ops::RangeWords(*row.range);
    case ops::TOptionType::Real:
        return row.range ? "float, " + ops::RangeWords(*row.range) : "float";
    case ops::TOptionType::Choice:
        // A row with a bare choice can also be given without a name, which in Python is a bool.
        return (row.bareChoice.empty() ? "str: " : "bool or str: ") + Quoted(row.choices);
    case ops::TOptionType::Text:
    case ops::TOptionType::Path:
        break;
    }
    return "str";
}

std::string DocLine(const std::string& name, const std::string& kind, const std::string& text) {
    const py::object fill = py::module_::import("textwrap").attr("fill");
    // The entry starts four columns in and its further lines eight. fill turns line feeds in the
    // text into spaces, so a help text may be laid out freely.
    return fill(name + " (" + kind + "): " + text, py::arg("width") = 78,
                py::arg("break_on_hyphens") = false, py::arg("initial_indent") = "    ",
                py::arg("subsequent_indent") = "        ")
               .cast<std::string>() +
           "\n";
}

std::string RunKeywordsDoc() {
    std::string doc;
    // The engine's settings come first, then the rows of what a run needs beyond them; the two
    // tables have different row types, so each loop works out the kind in its own way.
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
        doc += DocLine(job::KeywordName(rule.key), kind, rule.description);
    }
    for (const ops::TOption* row : job::RunKeywordRows())
        doc += DocLine(row->Keyword(), KeywordKind(*row),
                       ops::Spelled(row->help, ops::TSpellingStyle::Keyword));
    return doc;
}

} // namespace dotforge::python
