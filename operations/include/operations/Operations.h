#pragma once

// Every operation's options as data: one row an option, from which the command line's options and
// help, Python's keyword checks and docstrings, the stubs and the web module's description are
// made, so that a name, a range, a default or a sentence is written once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotforge::ops {

enum class TOptionType : std::uint8_t {
    Flag,   // given or not; a keyword takes a bool
    Whole,  // an integer within its range
    Real,   // a finite number within its range
    Choice, // one of its choices by name
    Text,   // any text
    Path,   // a file or folder name
};

// Which front ends offer an option, as a set.
enum TFrontEnd : std::uint8_t {
    kCommandLine = 1,
    kPython = 2,
    kWeb = 4,
    kEveryFrontEnd = kCommandLine | kPython | kWeb,
};

// Where a number may lie: low itself too, or only above it.
struct TOptionRange {
    double low = 0;
    double high = 0;
    bool lowIncluded = true;
};

struct TOption {
    // The command line's long option without its dashes; a keyword spells '-' as '_'.
    std::string name;
    TOptionType type = TOptionType::Flag;
    // How the command line's help shows the value: "N", "DEG".
    std::string valueName;
    std::string unit; // "degrees", "pixels", or ""
    std::optional<TOptionRange> range;
    std::vector<std::string> choices;
    // A choice option given alone on the command line, or as True by keyword, takes this one.
    std::string bareChoice;
    // The default as a user would write it; empty where there is none to write (made from other
    // values, or from the clock).
    std::string initial;
    // One or two sentences in English: meaning, range, default. Other options are named as
    // "--name"; each front end spells them its own way (see Spelled). A front end that reads
    // picture files names their extensions where "{pictures}" (".bmp, .jpg, .png") or
    // "{picture-files}" (".bmp, .jpg/.jpeg or .png") stands.
    std::string help;
    // The label of the window's and the page's control, in Spanish, where they offer it.
    std::string spanishLabel;
    std::uint8_t frontEnds = kEveryFrontEnd;
    char shortName = 0; // "-o"; none: 0

    bool Offered(TFrontEnd frontEnd) const { return (frontEnds & frontEnd) != 0; }
    // The name a keyword front end takes: "scale_texture".
    std::string Keyword() const;
};

struct TOperation {
    std::string name;    // "render", as the command line's subcommand
    std::string summary; // one line, for the command's help
    // Takes the engine's settings too (engine/SettingRules.h), before its own options.
    bool engineSettings = false;
    std::vector<TOption> options;

    // The option by its name; a name the table lacks is a programming error (std::logic_error).
    const TOption& Option(std::string_view optionName) const;
    const TOption* Find(std::string_view optionName) const;
};

// Every operation this build can run.
const std::vector<TOperation>& Operations();
// By name; std::logic_error for an operation the table lacks.
const TOperation& Operation(std::string_view name);

// How a front end writes another option's name inside a help text.
enum class TSpellingStyle : std::uint8_t {
    CommandLine, // --large
    Keyword,     // large, scale_texture
};
std::string Spelled(const std::string& help, TSpellingStyle style);

// "1..170", "above 0 up to 2", as help texts write a range.
std::string RangeWords(const TOptionRange& range);
// A number as help texts write it: 360, 0.01, 4294967295.
std::string NumberWords(double value);

} // namespace dotforge::ops
