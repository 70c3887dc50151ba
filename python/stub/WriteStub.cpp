// Writes dotforge.pyi, the type stub of the Python module, from the tables its keywords are read
// by: the engine's settings, render's own keywords and the scene's options. Run at every build,
// so the stub cannot fall behind a new setting or option.

#include "engine/SettingRules.h"
#include "job/KeywordReader.h"
#include "operations/Operations.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace dotforge::python {
namespace {

// Quotes each name and joins them with commas, so the names a and b give Literal['a', 'b']. Names
// go in unescaped, so they must hold no quote or backslash, and the list must not be empty, since
// Literal[] is no valid type.
std::string Literal(const std::vector<std::string>& choices) {
    std::string names;
    for (const std::string& choice : choices)
        names += (names.empty() ? "'" : ", '") + choice + "'";
    return "Literal[" + names + "]";
}

std::string SettingType(const TSettingRule& rule) {
    switch (rule.type) {
    case TSettingType::Choice: {
        std::vector<std::string> names;
        for (const TSettingChoice& choice : rule.choices)
            names.push_back(choice.name);
        return Literal(names);
    }
    case TSettingType::Whole:
        return "int";
    case TSettingType::Distance:
        return "float";
    case TSettingType::Flag:
        return "bool";
    }
    // Reached only by a type without a case above; object admits any value, so the stub still
    // parses but checks nothing for that setting.
    return "object";
}

std::string OptionType(const ops::TOption& row) {
    switch (row.type) {
    case ops::TOptionType::Flag:
        return "bool";
    case ops::TOptionType::Whole:
        return "int";
    case ops::TOptionType::Real:
        return "float";
    case ops::TOptionType::Choice:
        // A paper's name may carry ":landscape", which a Literal cannot say.
        if (row.name == "paper") return "str";
        // An option with a bareChoice also takes a bool: the choices a and b then give Union[bool,
        // Literal['a', 'b']] instead of the plain Literal.
        return row.bareChoice.empty() ? Literal(row.choices)
                                      : "Union[bool, " + Literal(row.choices) + "]";
    case ops::TOptionType::Text:
    case ops::TOptionType::Path:
        break;
    }
    return "str";
}

// The keywords render() and geometry() take, each None by default: not given.
std::string RunKeywords(const std::vector<std::string>& leaveOut = {}) {
    // Every keyword brings its own leading comma and line break, so the list can follow either a
    // bare * or another keyword; the caller adds the trailing comma.
    std::string keywords;
    for (const TSettingRule& rule : SettingRules())
        keywords +=
            ",\n    " + job::KeywordName(rule.key) + ": Optional[" + SettingType(rule) + "] = None";
    for (const ops::TOption* row : job::RunKeywordRows()) {
        bool left = false;
        // Only option rows are compared with leaveOut; a setting rule's keyword stays in the list
        // even if it is named there.
        for (const std::string& name : leaveOut)
            left = left || row->Keyword() == name;
        if (!left)
            keywords += ",\n    " + row->Keyword() + ": Optional[" + OptionType(*row) + "] = None";
    }
    return keywords;
}

// A scene keyword with its default as the function's own; None, where it stands for a default
// made from other things (the file's own up axis, an orthographic camera).
std::string SceneKeyword(const char* name) {
    // The row comes from render's table for both depth functions, so each name passed in must be
    // an option of render.
    const ops::TOption& row = ops::Operation("render").Option(name);
    if (row.initial.empty())
        return ",\n    " + row.Keyword() + ": Optional[" + OptionType(row) + "] = None";
    // Python needs quotes around a string default, while numbers are written bare.
    const bool text = row.type == ops::TOptionType::Text || row.type == ops::TOptionType::Choice;
    // A real default stored without a point gains one, so 2 is written as 2.0 and 0.5 stays as it
    // is.
    const bool real =
        row.type == ops::TOptionType::Real && row.initial.find('.') == std::string::npos;
    return ",\n    " + row.Keyword() + ": " + OptionType(row) + " = " +
           (text ? "'" + row.initial + "'" : row.initial + (real ? ".0" : ""));
}

std::string Stub() {
    const ops::TOperation& render = ops::Operation("render");
    // The signatures below rely on the imports and aliases of this preamble; a new type name in
    // one of them needs its import or alias here too.
    std::string stub =
        "# The dotforge module's types, written at build time from the tables its keywords are\n"
        "# read by.\n"
        "from os import PathLike\n"
        "from typing import Any, Literal, Optional, Union\n\n"
        "import numpy\n"
        "import numpy.typing\n\n"
        "__version__: str\n\n"
        "Array = numpy.typing.NDArray[numpy.uint8]\n"
        "ArrayLike = numpy.typing.ArrayLike\n"
        "Path = Union[str, PathLike[str]]\n\n"
        "class Error(RuntimeError):\n"
        "    setting: Optional[str]\n"
        "    value: Any\n"
        "    low: Optional[float]\n"
        "    high: Optional[float]\n\n";
    // The text stops at a bare * and the first keyword's comma completes it, which makes
    // everything after it keyword-only.
    stub += "def render(\n    depth: ArrayLike,\n    texture: Optional[ArrayLike] = None,\n    *" +
            RunKeywords() + ",\n) -> Array: ...\n\n";
    stub += "def geometry(\n    depth: Optional[ArrayLike] = None,\n    texture: "
            "Optional[ArrayLike] = None,\n    *" +
            RunKeywords() + ",\n) -> dict[str, Any]: ...\n\n";
    // Here format comes first after the star, so the star carries its own comma and the run
    // keywords continue after the default of format.
    stub += "def geometry_plot(\n    depth: Optional[ArrayLike] = None,\n    texture: "
            "Optional[ArrayLike] = None,\n    *,\n    format: Literal['svg', 'png'] = 'svg'" +
            RunKeywords() + ",\n) -> Union[str, bytes]: ...\n\n";
    stub += "def reveal(\n    picture: ArrayLike,\n    *" + RunKeywords({"seed", "guides"}) +
            ",\n) -> tuple[Any, ...]: ...\n\n";
    stub += "def load(path: Path) -> Array: ...\n\n";
    // The default of quality is taken from render's table and must not be empty there, or the
    // signature would not parse. The dpi default is written by hand and has to be changed here.
    stub += "def save(array: ArrayLike, path: Path, *, quality: int = " +
            render.Option("quality").initial + ", dpi: int = 72) -> None: ...\n\n";
    stub += "def depth_from_model(\n    path: Path,\n    width: int,\n    height: int,\n    *";
    // The order of names is only the order shown in the signature: all of them follow the star, so
    // callers cannot pass them by position.
    for (const char* name : {"up", "yaw", "pitch", "roll", "fill", "fov", "base", "supersample"})
        stub += SceneKeyword(name);
    stub += ",\n) -> Array: ...\n\n";
    stub += "def depth_from_text(\n    text: str,\n    width: int,\n    height: int,\n    *";
    for (const char* name : {"font", "profile", "fill", "base"})
        stub += SceneKeyword(name);
    stub += ",\n) -> Array: ...\n";
    return stub;
}

} // namespace
} // namespace dotforge::python

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.pyi\n";
        return 2;
    }
    // Binary mode keeps each line end a single newline byte, so the stub has the same bytes on
    // every platform.
    std::ofstream out(argv[1], std::ios::binary);
    out << dotforge::python::Stub();
    // Closing flushes the buffered text, so the check after it catches a late write error such as
    // a full disk, as well as a file that never opened.
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
