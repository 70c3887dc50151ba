// The command line's options: their names, units and ranges as the help shows them, and their
// values checked as strictly as a user expects (a number is a number, in decimal, in range).

#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace dotforge::cli {
namespace {

// CLI11 does not wrap long descriptions itself; this keeps the help within 80 columns.
std::string Wrapped(const std::string& text) {
    constexpr std::size_t kLine = 46;
    std::string out;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (out.size() > lineStart && out.size() - lineStart + 1 + (end - start) > kLine) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        out.append(text, start, end - start);
        start = end + 1;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// from_chars takes no plus sign, but people write one now and then.
std::string_view WithoutPlus(std::string_view text) {
    return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

// Decimal only: CLI11's own conversion would read "010" as octal and "0x10" as hexadecimal.
template <class T>
T ParseWhole(const std::string& name, std::string_view text) {
    T value{};
    const std::string_view digits = WithoutPlus(text);
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // from_chars takes no sign for an unsigned type; "-1" is a number all the same, out of range.
    const bool negativeUnsigned =
        std::is_unsigned_v<T> && text.size() > 1 && text.front() == '-' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if ((error == std::errc::result_out_of_range && stop == end) || negativeUnsigned)
        throw CLI::ValidationError(name, Quoted(text) + " is out of range (" +
                                             std::to_string(std::numeric_limits<T>::min()) +
                                             " to " +
                                             std::to_string(std::numeric_limits<T>::max()) + ")");
    if (error != std::errc{} || stop != end)
        throw CLI::ValidationError(name, Quoted(text) + " is not a whole number");
    return value;
}

// The engine takes any distance, but nan and inf would only turn into arithmetic errors later.
double ParseDistance(const std::string& name, std::string_view text) {
    double value = 0;
    const std::string_view number = WithoutPlus(text);
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        throw CLI::ValidationError(name, Quoted(text) + " is not a finite number of inches");
    return value;
}

// Values beyond [low, high] are refused here; the settings take any number and leave the clamping
// to the engine's writers.
template <class T>
void AddWhole(CLI::App& app, const std::string& name, std::optional<T>& target,
              const std::string& typeName, const std::string& description,
              T low = std::numeric_limits<T>::min(), T high = std::numeric_limits<T>::max()) {
    app.add_option_function<std::string>(
           name,
           [name, &target, low, high](const std::string& text) {
               const T value = ParseWhole<T>(name, text);
               if (value < low || value > high)
                   throw CLI::ValidationError(name, Quoted(text) + " is not from " +
                                                        std::to_string(low) + " to " +
                                                        std::to_string(high));
               target = value;
           },
           Wrapped(description))
        ->type_name(typeName);
}

void AddDistance(CLI::App& app, const std::string& name, std::optional<double>& target,
                 const std::string& description) {
    app.add_option_function<std::string>(
           name, [name, &target](const std::string& text) { target = ParseDistance(name, text); },
           Wrapped(description))
        ->type_name("INCHES");
}

template <class E>
using TChoices = std::vector<std::pair<std::string, E>>;

template <class E>
void AddChoice(CLI::App& app, const std::string& name, std::optional<E>& target,
               const TChoices<E>& choices, const std::string& description) {
    std::string names;
    for (const auto& [choice, value] : choices)
        names += (names.empty() ? "" : "|") + choice;
    app.add_option_function<std::string>(
           name,
           [name, names, choices, &target](const std::string& text) {
               for (const auto& [choice, value] : choices)
                   if (text == choice) {
                       target = value;
                       return;
                   }
               throw CLI::ValidationError(name, Quoted(text) + " is not one of " + names);
           },
           Wrapped(description))
        ->type_name(names);
}

// An empty name would read as "no picture given" and fail only later, as a run without one.
CLI::Validator FileNamed() {
    return CLI::Validator(
        [](std::string& name) { return name.empty() ? std::string("the file name is empty") : ""; },
        "");
}

} // namespace

void AddSettingOptions(CLI::App& app, TSettingOptions& s) {
    AddChoice<TStereoGramType>(app, "--kind", s.kind,
                               {{"fast-random-dot", sgtFastRandomDot},
                                {"random-dot-textured", sgtRandomDotTextured},
                                {"textured", sgtTextured},
                                {"colored-dot", sgtColoredDot}},
                               "Kind of stereogram (default fast-random-dot). textured needs "
                               "-t; colored-dot needs -t with a colour picture of the depth "
                               "map's size and makes the output that size");
    AddChoice<TBlurType>(
        app, "--blur", s.blur,
        {{"none", blurNone}, {"light", blurLight}, {"medium", blurMedium}, {"heavy", blurHeavy}},
        "Random jitter added to every separation (default none)");
    AddWhole(app, "--dot-intensity", s.dotIntensity, "N",
             "Black-and-white dots: N+1 in 100 new dots are black; 1..99, clamped (default 50)");
    AddChoice<TRandomDotColorType>(app, "--dot-color", s.dotColor,
                                   {{"bw", dctBlackWhite}, {"rgb", dctRGB}},
                                   "Random dots in black and white or in colour (default bw)");
    AddWhole(app, "--oversampling", s.oversampling, "N",
             "Columns computed per output pixel by the textured kinds; 1..8, clamped; always 1 "
             "for fast-random-dot and colored-dot (default 1)");
    AddDistance(app, "--observ-distance", s.observDistance,
                "Viewing distance in front of the picture, inches (default 14)");
    AddDistance(app, "--max-depth", s.maxDepth,
                "Distance of the far plane (black) behind the picture, inches (default 14)");
    AddDistance(app, "--min-depth", s.minDepth,
                "Distance behind the picture that white approaches, inches (default 7)");
    AddWhole(app, "--dpi", s.dpi, "N",
             "Output pixels per inch; at least 10, and halved to fit the width and height when "
             "larger than them (default 72)");
    AddWhole(app, "--height", s.height, "N",
             "Output height in pixels; 1..800, below 1 gives 600 (default 600; never less than "
             "the depth map's height; colored-dot: the depth map's height)");
    AddWhole(app, "--width", s.width, "N",
             "Output width in pixels; 1..1024, below 1 gives 600 (default 800; never less than "
             "the depth map's width; colored-dot: the depth map's width)");
    AddWhole(app, "--separation", s.separation, "PIXELS",
             "Pattern width at the far plane, from 1 to below 2.5 x DPI; sets the far depth to "
             "match, and the near depth to 5 inches less when it would lie beyond (default: from "
             "the distances, 90)");
    for (CLI::Option* option : app.get_options())
        if (option != app.get_help_ptr()) option->group("Settings (both commands)");
}

void AddPictureOptions(CLI::App& command, TPictureOptions& pictures, bool depthRequired) {
    CLI::Option* depth = command.add_option(
        "-d,--depth", pictures.depth,
        Wrapped("Depth picture (.bmp, .jpg, .jpeg, .png): lighter is nearer, black is the far "
                "plane"));
    depth->type_name("DEPTH")->check(FileNamed());
    if (depthRequired) depth->required();
    command
        .add_option("-t,--texture", pictures.texture,
                    Wrapped("Texture picture for textured, colour picture for colored-dot "
                            "(.bmp, .jpg, .jpeg, .png)"))
        ->type_name("TEXTURE")
        ->check(FileNamed());
}

void AddRenderOptions(CLI::App& render, TRenderOptions& options) {
    AddPictureOptions(render, options.pictures, true);
    render
        .add_option("-o,--output", options.output,
                    Wrapped("Output file; the extension chooses the format: .bmp, .jpg/.jpeg "
                            "or .png. An existing file is replaced only by a complete picture"))
        ->type_name("OUTPUT")
        ->required();
    AddWhole(render, "--seed", options.seed, "N",
             "Random generator state at the start, 0..4294967295; the same inputs and seed give "
             "the same file (default: from the clock)");
    AddWhole(render, "--quality", options.quality, "Q", "JPEG quality, 1..100 (default 80)", 1,
             100);
    render.add_flag("-q,--quiet", options.quiet, "No progress bar");
}

void ApplySettings(TStereogram& engine, const TSettingOptions& s) {
    if (s.kind) engine.SetStereoType(*s.kind);
    if (s.blur) engine.SetBlur(*s.blur);
    if (s.dotIntensity) engine.SetDotIntensity(*s.dotIntensity);
    if (s.dotColor) engine.SetRandomDotColor(*s.dotColor);
    if (s.oversampling) engine.SetOversampling(*s.oversampling);
    if (s.observDistance) engine.SetObservDistance(*s.observDistance);
    if (s.maxDepth) engine.SetMax3Ddepth(*s.maxDepth);
    if (s.minDepth) engine.SetMin3Ddepth(*s.minDepth);
    if (s.dpi) engine.SetDPI(*s.dpi);
    if (s.height) engine.SetHeight(*s.height);
    if (s.width) engine.SetWidth(*s.width);
    if (s.separation) engine.SetSeparation(*s.separation);
}

} // namespace dotforge::cli
