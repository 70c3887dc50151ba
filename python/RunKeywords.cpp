// Keywords to settings, checked as strictly as the command line checks its options: a whole
// number is an integer, a distance a finite number, a choice one of its names. Clamping is left
// to the engine's writers, so that a script and the command line get the same values.

#include "RunKeywords.h"

#include "pixelbuffer/ThreadCount.h"

#include <cmath>
#include <limits>

namespace dotforge::python {
namespace {

std::string PythonName(std::string key) {
    for (char& c : key)
        if (c == '-') c = '_';
    return key;
}

std::string Repr(py::handle value) {
    return py::repr(value).cast<std::string>();
}

[[noreturn]] void Refuse(const std::string& name, py::handle value, const std::string& why) {
    throw py::value_error(name + "=" + Repr(value) + " " + why);
}

template <class T>
T Whole(const std::string& name, py::handle value, T low = std::numeric_limits<T>::min(),
        T high = std::numeric_limits<T>::max()) {
    // bool is an int to Python, but True for a size is a mistake, not a 1.
    if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr()))
        Refuse(name, value, "is not a whole number");
    const auto number = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    const long long whole = PyLong_AsLongLong(number.ptr());
    const bool overflow = whole == -1 && PyErr_Occurred();
    if (overflow) PyErr_Clear();
    if (overflow || whole < static_cast<long long>(low) || whole > static_cast<long long>(high))
        Refuse(name, value,
               "is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    return static_cast<T>(whole);
}

double Distance(const std::string& name, py::handle value) {
    const bool number = py::isinstance<py::float_>(value) ||
                        (PyIndex_Check(value.ptr()) && !py::isinstance<py::bool_>(value)) ||
                        py::hasattr(value, "__float__");
    if (!number || py::isinstance<py::str>(value)) Refuse(name, value, "is not a number of inches");
    const double inches = PyFloat_AsDouble(value.ptr());
    if (PyErr_Occurred()) {
        PyErr_Clear();
        Refuse(name, value, "is not a number of inches");
    }
    if (!std::isfinite(inches)) Refuse(name, value, "is not a finite number of inches");
    return inches;
}

bool Flag(const std::string& name, py::handle value) {
    if (!py::isinstance<py::bool_>(value) &&
        !py::isinstance(value, py::module_::import("numpy").attr("bool_")))
        Refuse(name, value, "is not True or False");
    return value.cast<bool>();
}

std::string Text(const std::string& name, py::handle value, const std::string& choices) {
    if (!py::isinstance<py::str>(value)) Refuse(name, value, "is not one of " + choices);
    return value.cast<std::string>();
}

std::string ChoiceNames(const TSettingRule& rule) {
    std::string names;
    for (const TSettingChoice& choice : rule.choices)
        names += (names.empty() ? "" : ", ") + ("'" + choice.name + "'");
    return names;
}

void StoreSetting(const TSettingRule& rule, const std::string& name, py::handle value,
                  TSettingValues& settings) {
    switch (rule.type) {
    case TSettingType::Choice: {
        const std::string names = ChoiceNames(rule);
        const std::string text = Text(name, value, names);
        for (const TSettingChoice& choice : rule.choices)
            if (choice.name == text) {
                rule.storeChoice(settings, choice.ordinal);
                return;
            }
        Refuse(name, value, "is not one of " + names);
    }
    case TSettingType::Whole:
        settings.*rule.whole = Whole<std::int32_t>(name, value);
        return;
    case TSettingType::Distance:
        settings.*rule.distance = Distance(name, value);
        return;
    case TSettingType::Flag:
        // As on the command line, leaving a flag off and giving False are the same.
        if (Flag(name, value)) settings.*rule.flag = true;
        return;
    }
}

std::string PaperNames() {
    std::string names;
    for (const TPaperSize& paper : PaperSizes())
        names += (names.empty() ? "" : ", ") + ("'" + paper.name + "'");
    return names;
}

std::optional<TGuidesPlace> Guides(py::handle value) {
    if (py::isinstance<py::bool_>(value)) {
        if (!value.cast<bool>()) return std::nullopt;
        return TGuidesPlace::Top;
    }
    const std::string place = Text("guides", value, "True, False, 'top' or 'bottom'");
    if (place == "top") return TGuidesPlace::Top;
    if (place == "bottom") return TGuidesPlace::Bottom;
    Refuse("guides", value, "is not one of True, False, 'top' or 'bottom'");
}

// The keywords that are not engine settings; false when the name is none of them.
bool StoreRunKeyword(const std::string& name, py::handle value, TRunKeywords& run) {
    if (name == "paper") {
        const std::string text = Text(name, value, PaperNames());
        run.settings.Paper = PaperNamed(text);
        if (!run.settings.Paper)
            Refuse(name, value, "is not one of " + PaperNames() + " (add ':landscape' to turn it)");
        run.print.paperName = text;
    } else if (name == "seed") {
        run.seed = Whole<std::uint32_t>(name, value);
    } else if (name == "guides") {
        run.print.guides = Guides(value);
    } else if (name == "fit") {
        run.print.fit = Flag(name, value);
    } else if (name == "scale_texture") {
        run.print.scaleTexture = Flag(name, value);
    } else if (name == "threads") {
        run.threads = Whole<std::int32_t>(name, value, 0, kMaxThreads);
    } else {
        return false;
    }
    return true;
}

const TSettingRule* RuleNamed(const std::string& name) {
    for (const TSettingRule& rule : SettingRules())
        if (PythonName(rule.key) == name) return &rule;
    return nullptr;
}

} // namespace

TRunKeywords ReadRunKeywords(const py::kwargs& keywords, const char* function) {
    TRunKeywords run;
    for (const auto& [key, value] : keywords) {
        const auto name = key.cast<std::string>();
        if (value.is_none()) {
            if (name == "threads" || name == "seed" || name == "guides" || name == "paper" ||
                name == "fit" || name == "scale_texture" || RuleNamed(name) != nullptr)
                continue;
        } else if (const TSettingRule* rule = RuleNamed(name)) {
            StoreSetting(*rule, name, value, run.settings);
            continue;
        } else if (StoreRunKeyword(name, value, run)) {
            continue;
        }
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
            kind = "str: " + ChoiceNames(rule);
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
        add(PythonName(rule.key), kind, rule.description);
    }
    add("paper", "str: " + PaperNames() + ", each with ':landscape' to turn it",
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
