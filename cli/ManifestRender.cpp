#include "ManifestRender.h"

#include "Commands.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace dotforge::cli {
namespace {

// The render command's options, without the program-level grouping of the command line.
struct TRenderCommandLine {
    CLI::App app{"render"};
    TSettingValues settings;
    TPrintOptions print;
    TRenderOptions render;

    TRenderCommandLine() {
        AddSettingOptions(app, settings);
        AddPrintOptions(app, settings, print);
        AddRenderOptions(app, render);
    }
};

std::string TypeName(const nlohmann::json& value) {
    const std::string name = value.type_name(); // "array", "object", "null", ...
    return (name == "array" || name == "object" ? "an " : "") + name;
}

// CLI11 puts the option's name before a colon; a check of the whole command line has none.
std::string WithoutEmptyName(std::string message) {
    if (message.starts_with(": ")) message.erase(0, 2);
    return message;
}

// "--key=value" keeps a value that starts with '-' from being read as another option.
std::string Argument(const CLI::App& app, const std::string& key, const nlohmann::json& value) {
    const CLI::Option* option = key.empty() ? nullptr : app.get_option_no_throw("--" + key);
    if (option == nullptr || option->get_lnames().empty() || key == "help")
        throw std::runtime_error("unknown key \"" + key + "\"");
    const bool takesNothing = option->get_expected_min() == 0;
    if (value.is_boolean()) {
        if (!takesNothing)
            throw std::runtime_error("\"" + key + "\" wants a value, not true or false");
        return value.get<bool>() ? "--" + key : std::string();
    }
    if (value.is_string()) return "--" + key + "=" + value.get<std::string>();
    if (value.is_number()) return "--" + key + "=" + value.dump();
    throw std::runtime_error("\"" + key + "\" cannot be " + TypeName(value));
}

std::vector<std::string> Arguments(const CLI::App& app, const std::string& text) {
    nlohmann::json job;
    try {
        job = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error("not JSON (column " + std::to_string(error.byte) + ")");
    }
    if (!job.is_object()) throw std::runtime_error("not a JSON object but " + TypeName(job));
    std::vector<std::string> arguments;
    for (const auto& [key, value] : job.items())
        if (std::string argument = Argument(app, key, value); !argument.empty())
            arguments.push_back(std::move(argument));
    return arguments;
}

} // namespace

void RenderManifestLine(const TManifestLine& line, std::ostream& notes) {
    TRenderCommandLine commandLine;
    std::vector<std::string> arguments = Arguments(commandLine.app, line.text);
    std::reverse(arguments.begin(), arguments.end()); // CLI11 takes them last first
    try {
        commandLine.app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        throw std::runtime_error(WithoutEmptyName(error.what()));
    }
    commandLine.render.quiet = true;
    // The jobs share the cores among them, one each.
    if (!commandLine.render.threads) commandLine.render.threads = 1;
    RunRender(commandLine.render, commandLine.settings, commandLine.print, notes);
}

} // namespace dotforge::cli
