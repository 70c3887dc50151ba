/*
 * Reads a configured CLI11 App back into plain facts, without parsing a command line. ReadProgram
 * walks the App's options and then its subcommands, passing each option it keeps through
 * ReadOption. Synopsis later turns one option's facts into text. Much is inferred from how an
 * option was declared: its type name gives the choices, and its validators give the kind of file.
 */
#include "CommandFacts.h"

#include "engine/PaperSizes.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli::docs {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "png|jpg" the separator is found at 3, "png" is stored and the search resumes at 4; the
    // rest is added after the loop. An empty text therefore gives one empty part, not none.
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The help wraps long descriptions itself (Wrapped); the documents wrap their own way.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// CLI11 finds a validator by name and throws when the option has none so named, so the exception
// here just means "try the next kind". The first kind that matches wins.
std::optional<TFileKind> FileKindOf(CLI::Option& option) {
    for (const TFileKind kind : kFileKinds) {
        try {
            option.get_validator(FileKindName(kind));
            return kind;
        } catch (const CLI::OptionNotFound&) {
        }
    }
    return std::nullopt;
}

// The sheets are the engine's; a name turns with :landscape.
std::vector<std::string> PaperChoices() {
    std::vector<std::string> names;
    for (const TPaperSize& paper : PaperSizes()) {
        names.push_back(paper.name);
        names.push_back(paper.name + ":landscape");
    }
    return names;
}

// The order of the early returns matters: flags leave before a value is looked at, and an option
// whose value may be left out returns before its choices are read, so its `choices` stay empty.
TOptionFacts ReadOption(CLI::Option& option) {
    TOptionFacts facts;
    facts.shortNames = option.get_snames();
    facts.longNames = option.get_lnames();
    if (option.get_positional()) facts.positional = option.get_name(true, false);
    facts.description = OneLine(option.get_description());
    facts.required = option.get_required();
    facts.files = FileKindOf(option);
    if (option.get_type_size_max() == 0) return facts; // a flag
    facts.value = option.get_type_name();
    if (facts.value.empty()) return facts; // a flag taken through a callback
    if (option.get_expected_min() == 0) {
        facts.valueOptional = true;
        return facts;
    }
    // A type name such as "a|b|c" doubles as the list of choices.
    if (facts.value.find('|') != std::string::npos) facts.choices = Split(facts.value, '|');
    // Paper is recognised by its first long name, and its list replaces any choices split from the
    // type name.
    if (!facts.longNames.empty() && facts.longNames.front() == "paper")
        facts.choices = PaperChoices();
    return facts;
}

} // namespace

TProgramFacts ReadProgram(CLI::App& app) {
    TProgramFacts program;
    program.name = app.get_name();
    program.description = OneLine(app.get_description());
    // The last option other than help and version decides the group, so the shared settings are
    // expected to sit in one group.
    for (CLI::Option* option : app.get_options([](const CLI::Option*) { return true; }))
        if (option != app.get_help_ptr() && option != app.get_version_ptr())
            program.settingsGroup = option->get_group();
    for (CLI::Option* option : app.get_options([](const CLI::Option*) { return true; })) {
        const bool general = option == app.get_help_ptr() || option == app.get_version_ptr();
        (general ? program.general : program.settings).push_back(ReadOption(*option));
    }
    // The filter is needed even though it accepts everything: without one, CLI11 returns only the
    // subcommands met in a parse.
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        TCommandFacts facts{command->get_name(), OneLine(command->get_description()), {}};
        for (CLI::Option* option : command->get_options([](const CLI::Option*) { return true; }))
            if (option != command->get_help_ptr()) facts.options.push_back(ReadOption(*option));
        program.commands.push_back(std::move(facts));
    }
    return program;
}

std::string Synopsis(const TOptionFacts& option) {
    // A positional argument shows its value's name when it has one, and its own name otherwise.
    if (!option.positional.empty()) return option.value.empty() ? option.positional : option.value;
    std::string text;
    for (const std::string& name : option.shortNames)
        text += (text.empty() ? "-" : ", -") + name;
    for (const std::string& name : option.longNames)
        text += (text.empty() ? "--" : ", --") + name;
    // An optional value is joined without a space, as in --guides[=bottom], so `value` has to
    // bring its own brackets and equals sign.
    if (option.valueOptional)
        text += option.value;
    else if (!option.value.empty())
        text += " " + option.value;
    return text;
}

} // namespace dotforge::cli::docs
