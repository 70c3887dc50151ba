#include "Completions.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

namespace dotforge::cli::docs {
namespace {

// Strings are built by appending: GCC 12 at -O3 reports a false -Wrestrict where a literal is
// added to a temporary std::string, and that stops the optimised build.
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts)
        out.append(part);
    return out;
}

constexpr const char* kGenerated = "# Generated from dotforge-cli's command line; do not edit.\n";

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// Within '...' of a shell.
std::string SingleQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The description's first clause, short enough for a completion menu.
std::string Brief(const std::string& description) {
    std::size_t end = description.size();
    for (const char* stop : {"; ", ". ", ": ", " ("})
        end = std::min(end, description.find(stop));
    return description.substr(0, end);
}

std::vector<std::string> Names(const TOptionFacts& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.shortNames)
        names.push_back("-" + name);
    for (const std::string& name : option.longNames)
        names.push_back("--" + name);
    return names;
}

std::vector<std::string> AllNames(const std::vector<TOptionFacts>& options) {
    std::vector<std::string> names;
    for (const TOptionFacts& option : options)
        for (const std::string& name : Names(option))
            names.push_back(name);
    return names;
}

std::vector<std::string> CommandNames(const TProgramFacts& program) {
    std::vector<std::string> names;
    for (const TCommandFacts& command : program.commands)
        names.push_back(command.name);
    return names;
}

const TOptionFacts* Positional(const TCommandFacts& command) {
    for (const TOptionFacts& option : command.options)
        if (!option.positional.empty()) return &option;
    return nullptr;
}

// --- bash -------------------------------------------------------------------------------------

// What bash offers for the option's value; empty for a flag.
std::string BashValue(const TOptionFacts& option) {
    if (!option.choices.empty())
        return "COMPREPLY=($(compgen -W " + SingleQuoted(Joined(option.choices, " ")) +
               " -- \"$cur\"))";
    if (option.files == TFileKind::Folder) return "_filedir -d";
    if (option.files)
        return "_filedir " +
               SingleQuoted("@(" + Joined(FileKindExtensions(*option.files), "|") + ")");
    return ""; // a number or a word: nothing to offer
}

void WriteBashValues(std::ostream& out, const std::vector<TOptionFacts>& options,
                     const std::string& indent) {
    out << indent << "case $prev in\n";
    for (const TOptionFacts& option : options) {
        if (option.value.empty() || option.valueOptional || !option.positional.empty()) continue;
        out << indent << "    " << Joined(Names(option), "|") << ")\n"
            << indent << "        " << BashValue(option) << (BashValue(option).empty() ? "" : "\n")
            << indent << "        return\n"
            << indent << "        ;;\n";
    }
    out << indent << "esac\n";
}

// --- zsh --------------------------------------------------------------------------------------

std::string ZshDescription(const std::string& text) {
    std::string out;
    for (const char c : Brief(text)) {
        if (c == '[' || c == ']' || c == '\\' || c == ':') out += '\\';
        out += c;
    }
    return out;
}

std::string ZshAction(const TOptionFacts& option) {
    if (!option.choices.empty()) return Concat({"(", Joined(option.choices, " "), ")"});
    if (option.files == TFileKind::Folder) return "_files -/";
    if (option.files)
        return Concat(
            {"_files -g \"*.(#i)(", Joined(FileKindExtensions(*option.files), "|"), ")(-.)\""});
    return " ";
}

void WriteZshSpecs(std::ostream& out, const std::vector<TOptionFacts>& options) {
    for (const TOptionFacts& option : options) {
        if (!option.positional.empty()) {
            out << "        "
                << SingleQuoted(Concat({"1:", option.positional, ":", ZshAction(option)})) << '\n';
            continue;
        }
        const std::vector<std::string> names = Names(option);
        const std::string exclusion =
            names.size() > 1 ? Concat({"(", Joined(names, " "), ")"}) : std::string();
        for (const std::string& name : names) {
            std::string spec = exclusion + name;
            if (option.valueOptional) spec += "=-";
            spec += Concat({"[", ZshDescription(option.description), "]"});
            if (!option.value.empty())
                spec += Concat({":", ZshDescription(option.value), ":", ZshAction(option)});
            out << "        " << SingleQuoted(spec) << '\n';
        }
    }
}

// --- fish -------------------------------------------------------------------------------------

std::string FishArguments(const TOptionFacts& option) {
    if (!option.choices.empty()) return " -x -a " + SingleQuoted(Joined(option.choices, " "));
    if (option.files == TFileKind::Folder) return " -x -a '(__fish_complete_directories)'";
    if (option.files) {
        std::string suffixes;
        for (const std::string& extension : FileKindExtensions(*option.files))
            suffixes += " ." + extension;
        return " -x -a " +
               SingleQuoted("(for s in" + suffixes + "; __fish_complete_suffix $s; end)");
    }
    if (!option.value.empty()) return " -x";
    return "";
}

void WriteFishOptions(std::ostream& out, const std::vector<TOptionFacts>& options,
                      const std::string& condition) {
    for (const TOptionFacts& option : options) {
        out << "complete -c dotforge-cli" << condition;
        if (!option.positional.empty()) {
            out << FishArguments(option) << '\n';
            continue;
        }
        for (const std::string& name : option.shortNames)
            out << " -s " << name;
        for (const std::string& name : option.longNames)
            out << " -l " << name;
        out << FishArguments(option) << " -d " << SingleQuoted(Brief(option.description)) << '\n';
    }
}

} // namespace

std::string BashCompletion(const TProgramFacts& program) {
    std::ostringstream out;
    const std::string commands = Joined(CommandNames(program), " ");
    out << "# bash completion for dotforge-cli\n" << kGenerated << '\n';
    out << "_dotforge_cli()\n{\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n\n"
           "    local command= i\n"
           "    for ((i = 1; i < cword; i++)); do\n"
           "        case ${words[i]} in\n"
           "            "
        << Joined(CommandNames(program), "|")
        << ")\n"
           "                command=${words[i]}\n"
           "                break\n"
           "                ;;\n"
           "        esac\n"
           "    done\n\n";
    out << "    case $command in\n";
    for (const TCommandFacts& command : program.commands) {
        out << "        " << command.name << ")\n";
        WriteBashValues(out, command.options, "            ");
        out << "            ;;\n";
    }
    out << "    esac\n";
    WriteBashValues(out, program.settings, "    ");
    out << "\n    local settings=" << SingleQuoted(Joined(AllNames(program.settings), " "))
        << "\n    if [[ $cur == -* ]]; then\n"
           "        local options\n"
           "        case $command in\n";
    for (const TCommandFacts& command : program.commands)
        out << "            " << command.name
            << ") options=" << SingleQuoted(Joined(AllNames(command.options), " ")) << " ;;\n";
    out << "            *) options=" << SingleQuoted(Joined(AllNames(program.general), " "))
        << " ;;\n"
           "        esac\n"
           "        COMPREPLY=($(compgen -W \"$settings $options\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n\n"
           "    case $command in\n"
           "        '')\n"
           "            COMPREPLY=($(compgen -W "
        << SingleQuoted(commands)
        << " -- \"$cur\"))\n"
           "            ;;\n";
    for (const TCommandFacts& command : program.commands)
        if (const TOptionFacts* positional = Positional(command))
            out << "        " << command.name << ")\n            " << BashValue(*positional)
                << "\n            ;;\n";
    out << "    esac\n} &&\n    complete -F _dotforge_cli dotforge-cli\n";
    return out.str();
}

std::string ZshCompletion(const TProgramFacts& program) {
    std::ostringstream out;
    out << "#compdef dotforge-cli\n" << kGenerated << '\n';
    out << "_dotforge-cli() {\n    local curcontext=$curcontext state line\n"
           "    local -a settings commands\n    settings=(\n";
    WriteZshSpecs(out, program.settings);
    out << "    )\n    commands=(\n";
    for (const TCommandFacts& command : program.commands)
        out << "        " << SingleQuoted(command.name + ":" + ZshDescription(command.description))
            << '\n';
    out << "    )\n    _arguments -C $settings \\\n";
    std::ostringstream general;
    WriteZshSpecs(general, program.general);
    std::istringstream lines(general.str());
    for (std::string line; std::getline(lines, line);)
        out << "    " << line << " \\\n";
    out << "        '1:command:->command' '*::argument:->argument'\n"
           "    case $state in\n"
           "    command)\n        _describe -t commands command commands\n        ;;\n"
           "    argument)\n        case $line[1] in\n";
    for (const TCommandFacts& command : program.commands) {
        out << "        " << command.name << ")\n            _arguments $settings \\\n";
        std::ostringstream specs;
        WriteZshSpecs(specs, command.options);
        std::istringstream specLines(specs.str());
        for (std::string line; std::getline(specLines, line);)
            out << "        " << line << " \\\n";
        out << "                && return\n            ;;\n";
    }
    out << "        esac\n        ;;\n    esac\n}\n\n_dotforge-cli \"$@\"\n";
    return out.str();
}

std::string FishCompletion(const TProgramFacts& program) {
    std::ostringstream out;
    out << "# fish completion for dotforge-cli\n" << kGenerated << '\n';
    out << "complete -c dotforge-cli -f\n";
    for (const TCommandFacts& command : program.commands)
        out << "complete -c dotforge-cli -n __fish_use_subcommand -a " << command.name << " -d "
            << SingleQuoted(Brief(command.description)) << '\n';
    WriteFishOptions(out, program.general, "");
    WriteFishOptions(out, program.settings, "");
    for (const TCommandFacts& command : program.commands)
        WriteFishOptions(out, command.options,
                         " -n '__fish_seen_subcommand_from " + command.name + "'");
    return out.str();
}

} // namespace dotforge::cli::docs
