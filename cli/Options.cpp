// The command line's options: their names, units and ranges as the help shows them, and their
// values checked as strictly as a user expects (a number is a number, in decimal, in range).

#include "Options.h"

#include "FileNames.h"
#include "NumberText.h"
#include "RowOptions.h"

#include "engine/Kinds.h"
#include "engine/SettingRules.h"
#include "picturefiles/PictureFormats.h"
#include "pixelbuffer/ThreadCount.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace dotforge::cli {

// Breaks at spaces into lines of up to 46 characters. A longer word is not split but gets a line
// to itself.
std::string Wrapped(const std::string& text) {
    constexpr std::size_t kLine = 46;
    std::string out;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // The 1 is the space before the word: after 40 characters a word of 5 still fits (46), one
        // of 6 starts a new line. The first test keeps a break or a space from being put before
        // the first word of a line.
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

namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Values beyond [low, high] are refused here; the settings take any number and leave the clamping
// to the engine's writers.
template <class T>
void AddWhole(CLI::App& app, const std::string& name, std::optional<T>& target,
              const std::string& typeName, const std::string& description,
              T low = std::numeric_limits<T>::min(), T high = std::numeric_limits<T>::max()) {
    // Registered as text so that ParseWholeOption, not CLI11's own conversion, reads the number.
    // target is held by reference and written during the parse, so it must live until then; it
    // stays as it was when the option is not given.
    app.add_option_function<std::string>(
           name,
           [name, &target, low, high](const std::string& text) {
               target = ParseWholeOption<T>(name, text, low, high);
           },
           Wrapped(description))
        ->type_name(typeName);
}

void AddDistance(CLI::App& app, const std::string& name, std::optional<double>& target,
                 const std::string& description) {
    // The {} stands for TRealRange's defaults, the whole span of finite doubles, so only the
    // number's form is checked and negative distances pass.
    app.add_option_function<std::string>(
           name,
           [name, &target](const std::string& text) {
               // The engine takes any distance, but nan and inf would only turn into arithmetic
               // errors later.
               target = ParseRealOption(name, text, {}, "a finite number of inches");
           },
           Wrapped(description))
        ->type_name("INCHES");
}

using TChoices = std::vector<std::pair<std::string, int>>;

// Offers a fixed list of names, shown in the help as "a|b|c", and hands the matching ordinal to
// store. The match is exact, so case counts. The lambda copies names and choices because the
// caller's list is gone by the time the command line is parsed; values is held by reference and
// must still exist then.
void AddChoice(CLI::App& app, const std::string& name, TSettingValues& values,
               void (*store)(TSettingValues&, int), const TChoices& choices,
               const std::string& description) {
    std::string names;
    for (const auto& [choice, ordinal] : choices)
        names += (names.empty() ? "" : "|") + choice;
    app.add_option_function<std::string>(
           name,
           [name, names, choices, store, &values](const std::string& text) {
               for (const auto& [choice, ordinal] : choices)
                   if (text == choice) {
                       store(values, ordinal);
                       return;
                   }
               throw CLI::ValidationError(name, Quoted(text) + " is not one of " + names);
           },
           Wrapped(description))
        ->type_name(names);
}

// What the command line adds to a setting's own description.
std::string CommandLineNote(const TSettingRule& rule) {
    return rule.id == TSetting::Kind
               ? ". " + KindNeedsHelp() + "; a texture or colour picture is -t"
               : "";
}

std::string ValueName(const TSettingRule& rule) {
    return rule.key == "separation" ? "PIXELS" : "N";
}

} // namespace

// Registers one option per engine rule; the rule's type decides which of its members is used:
// storeChoice, or a pointer to the field in TSettingValues. The render command built for manifest
// lines calls this too, so a rule's key is also a key in a manifest line.
void AddSettingOptions(CLI::App& app, TSettingValues& values) {
    for (const TSettingRule& rule : SettingRules()) {
        const std::string name = "--" + rule.key;
        const std::string description = rule.description + CommandLineNote(rule);
        switch (rule.type) {
        case TSettingType::Choice: {
            TChoices choices;
            for (const TSettingChoice& choice : rule.choices)
                choices.emplace_back(choice.name, choice.ordinal);
            AddChoice(app, name, values, rule.storeChoice, choices, description);
            break;
        }
        case TSettingType::Whole:
            AddWhole(app, name, values.*rule.whole, ValueName(rule), description);
            break;
        case TSettingType::Distance:
            AddDistance(app, name, values.*rule.distance, description);
            break;
        case TSettingType::Flag:
            // The flag can only turn its setting on; leaving it out leaves the field untouched.
            // field is copied, so the lambda does not depend on rule.
            app.add_flag_callback(
                name, [&values, field = rule.flag] { values.*field = true; }, Wrapped(description));
            break;
        }
    }
}

void AddPictureOptions(CLI::App& command, TPictureOptions& pictures, bool depthRequired) {
    const ops::TOperation& render = ops::Operation("render");
    CLI::Option* depth = AddTextRow(command, render.Option("depth"), pictures.depth);
    depth->check(FileName(TFileKind::Picture));
    AddSceneOptions(command, pictures.scene, depth);
    // depth is not marked required by itself, because a scene can take its place. Its address is
    // passed, since the text is not filled in until the command line is parsed.
    if (depthRequired) RequireDepthSource(command, &pictures.depth, pictures.scene);
    AddTextRow(command, render.Option("texture"), pictures.texture)
        ->check(FileName(TFileKind::Picture));
}

void AddRenderOptions(CLI::App& render, TRenderOptions& options) {
    const ops::TOperation& rows = ops::Operation("render");
    AddPictureOptions(render, options.pictures, true);
    AddTextRow(render, rows.Option("output"), options.output)
        ->required()
        ->check(FileName(TFileKind::Picture));
    // These callbacks get 64-bit values and the casts check nothing, so each row's range has to
    // fit the narrower type. The optionals stay empty when an option is absent, which lets
    // RunRender tell a given quality from the default.
    AddWholeRow(render, rows.Option("seed"),
                [&options](std::int64_t seed) { options.seed = static_cast<std::uint32_t>(seed); });
    AddWholeRow(render, rows.Option("quality"),
                [&options](std::int64_t quality) { options.quality = static_cast<int>(quality); });
    AddWholeRow(render, rows.Option("threads"),
                [&options](std::int64_t threads) { options.threads = static_cast<int>(threads); });
    AddFlagRow(render, rows.Option("quiet"), options.quiet);
    AddFlagRow(render, rows.Option("strict"), options.strict);
}

} // namespace dotforge::cli
