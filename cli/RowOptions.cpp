// Options from rows: CLI11 is told everything it shows from the row, and values are parsed by the
// command line's one number reader, so that every option refuses the same spellings.

#include "RowOptions.h"

#include "NumberText.h"
#include "Options.h"
#include "picturefiles/PictureFormats.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

// With no value name in the row, CLI11's own type name stays in the help.
CLI::Option* Named(CLI::Option* option, const ops::TOption& row) {
    if (!row.valueName.empty()) option->type_name(row.valueName);
    return option;
}

// CLI11 is asked for a plain string, so it converts nothing itself and `parse` sees the text as
// typed. Errors thrown by `parse` surface while the command line is being parsed.
CLI::Option* AddParsed(CLI::App& app, const ops::TOption& row,
                       std::function<void(const std::string&)> parse) {
    return Named(
        app.add_option_function<std::string>(OptionNames(row), std::move(parse), RowHelp(row)),
        row);
}

} // namespace

std::string OptionNames(const ops::TOption& row) {
    const std::string longName = "--" + row.name;
    // A short name of 0 means there is none. The explicit std::string matters: adding a char to
    // the literal "-" would move a pointer instead of joining text.
    return row.shortName != 0 ? std::string("-") + row.shortName + "," + longName : longName;
}

std::string RowHelp(const ops::TOption& row) {
    std::string help = ops::Spelled(row.help, ops::TSpellingStyle::CommandLine);
    // Only the first occurrence of each token is replaced. This has to come before wrapping, since
    // the extension list differs in length from its token and would upset line breaks already
    // made.
    for (const auto& [token, extensions] :
         {std::pair{std::string("{pictures}"), PictureExtensions(", ", ", ")},
          std::pair{std::string("{picture-files}"), PictureExtensions(", ", " or ", "/")}})
        if (const std::size_t at = help.find(token); at != std::string::npos)
            help.replace(at, token.size(), extensions);
    return Wrapped(help);
}

// The row must have a range, as it is dereferenced without a test. The callback runs long after
// this function returns, so it copies the name, the bounds and `store` and keeps no reference to
// the row.
CLI::Option* AddWholeRow(CLI::App& app, const ops::TOption& row,
                         std::function<void(std::int64_t)> store) {
    const std::string name = "--" + row.name;
    const auto low = static_cast<std::int64_t>(row.range->low);
    const auto high = static_cast<std::int64_t>(row.range->high);
    return AddParsed(
        app, row, [=](const std::string& text) { store(ParseWholeOption(name, text, low, high)); });
}

CLI::Option* AddRealRow(CLI::App& app, const ops::TOption& row, std::function<void(double)> store) {
    const std::string name = "--" + row.name;
    TRealRange range;
    // Unlike a whole number, a real one may come without a range; TRealRange's defaults then
    // apply. `lowIncluded` tells whether the low bound itself is accepted.
    if (row.range) range = {row.range->low, row.range->high, row.range->lowIncluded};
    return AddParsed(app, row,
                     [=](const std::string& text) { store(ParseRealOption(name, text, range)); });
}

// The stored number is the position in the row's list, so reordering a row's choices changes what
// the callers' callbacks receive. With choices a, b and c, "b" stores 1, while "B" is refused with
// "'B' is not one of a|b|c", since the comparison is exact.
CLI::Option* AddChoiceRow(CLI::App& app, const ops::TOption& row,
                          std::function<void(std::size_t)> store) {
    const std::string name = "--" + row.name;
    const std::vector<std::string> choices = row.choices;
    std::string names;
    for (const std::string& choice : choices)
        names += (names.empty() ? "" : "|") + choice;
    return AddParsed(app, row, [=](const std::string& text) {
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (text == choices[i]) return store(i);
        throw CLI::ValidationError(name, "'" + text + "' is not one of " + names);
    });
}

CLI::Option* AddFlagRow(CLI::App& app, const ops::TOption& row, bool& given) {
    return app.add_flag(OptionNames(row), given, RowHelp(row));
}

// CLI11 writes straight into `target`, which therefore must outlive the App. The overload below is
// for text that has to be changed or noted on its way in.
CLI::Option* AddTextRow(CLI::App& app, const ops::TOption& row, std::string& target) {
    return Named(app.add_option(OptionNames(row), target, RowHelp(row)), row);
}

CLI::Option* AddTextRow(CLI::App& app, const ops::TOption& row,
                        std::function<void(const std::string&)> store) {
    return AddParsed(app, row, std::move(store));
}

// The result refers to the operation's own row and is not a copy.
const ops::TOption& Row(const char* operation, const char* option) {
    return ops::Operation(operation).Option(option);
}

} // namespace dotforge::cli
