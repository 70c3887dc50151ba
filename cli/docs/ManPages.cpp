/*
 * Builds two manual pages as troff text and returns each as one string. The command-line page is
 * put together from the program facts, the usage text, the exit statuses and the examples, while
 * the window page is mostly fixed text with a list made from the engine's setting rules. Both
 * start with the same title line. Plain text is escaped first, and the requests and font changes
 * are put around the result, because escaping them too would print them as words.
 */
#include "ManPages.h"

#include "CommandLine.h"

#include "engine/SettingRules.h"

#include <sstream>

namespace dotforge::cli::docs {
namespace {

// Text as troff shows it literally: its escape character, hyphens that are minus signs in
// options and commands, and lines that would read as requests.
std::string Roff(const std::string& text) {
    // The start of the text counts as the start of a line even where the caller puts it mid-line;
    // the extra \& has no width, so it does not show there.
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // A line such as ".bash" becomes "\&.bash"; without the prefix troff would take it as a
        // request and drop it from the page.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        // Text with several lines gets the same protection after each newline.
        lineStart = c == '\n';
    }
    return out;
}

// Changes ASCII letters only, whatever the locale, and works on its own copy of the text.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Upper runs before Roff so that it cannot change the letter of an escape such as \e. The empty
// quoted argument holds the place of the date, which keeps the version in the fourth position.
std::string Header(const std::string& name, const std::string& version) {
    return ".TH " + Roff(Upper(name)) + " 1 \"\" \"" + Roff(name + " " + version) +
           "\" \"User Commands\"\n";
}

// ".TP" with the option's names in bold and its value in italics.
void WriteOption(std::ostream& out, const TOptionFacts& option) {
    // .TP takes the next output line as the tag and what follows as the indented body, so the
    // names must end up on a single line.
    out << ".TP\n";
    if (!option.positional.empty()) {
        out << "\\fI" << Roff(Synopsis(option)) << "\\fR\n";
    } else {
        // Short names come first, then long ones, with a comma before each but the first: names k
        // and kind with the value KIND read "-k, --kind KIND".
        std::string names;
        for (const std::string& name : option.shortNames)
            names += (names.empty() ? "" : ", ") + std::string("\\fB\\-") + Roff(name) + "\\fR";
        for (const std::string& name : option.longNames)
            names += (names.empty() ? "" : ", ") + std::string("\\fB\\-\\-") + Roff(name) + "\\fR";
        // An optional value follows the last name without a space, so any separator has to be part
        // of option.value itself.
        if (option.valueOptional)
            names += "\\fI" + Roff(option.value) + "\\fR";
        else if (!option.value.empty())
            names += " \\fI" + Roff(option.value) + "\\fR";
        out << names << '\n';
    }
    std::string description = option.description;
    if (option.required) description += " (required)";
    out << Roff(description) << '\n';
    // The choices are listed only when the value does not spell them out already: the value "a|b"
    // gets no list, while KIND with the choices a and b gets "One of: a, b."
    if (option.choices.size() > 1 && option.value.find('|') == std::string::npos) {
        std::string list;
        for (const std::string& choice : option.choices)
            list += (list.empty() ? "" : ", ") + choice;
        out << ".br\nOne of: " << Roff(list) << ".\n";
    }
}

// Reuses the usage text of the program, line by line; .nf keeps troff from joining the lines into
// a paragraph.
void WriteSynopsis(std::ostream& out) {
    out << ".SH SYNOPSIS\n.nf\n";
    std::istringstream usage(kUsage);
    for (std::string line; std::getline(usage, line);) {
        // rfind with position 0 is a prefix test, and 7 is the length of "usage: ".
        if (line.rfind("usage: ", 0) == 0) line.erase(0, 7);
        // Tested before the indentation is removed, so only an unindented line starting with "Run
        // " is left out.
        if (line.rfind("Run ", 0) == 0) continue;
        while (!line.empty() && line.front() == ' ')
            line.erase(0, 1);
        out << Roff(line) << '\n';
    }
    out << "\\fBdotforge\\-cli \\-\\-help\\fR\n\\fBdotforge\\-cli \\-\\-version\\fR\n.fi\n";
}

} // namespace

// The sections are written in page order, and each TP entry ends with a newline, so that the next
// request starts its own line.
std::string CliManPage(const TProgramFacts& program, const std::string& version) {
    std::ostringstream out;
    out << Header(program.name, version);
    out << ".SH NAME\n" << Roff(program.name) << " \\- " << Roff(program.description) << '\n';
    WriteSynopsis(out);
    out << ".SH DESCRIPTION\n"
        << Roff(program.name) << " renders autostereograms from a depth picture (lighter is "
        << "nearer), a 3D model or a text, prints the viewing geometry, writes animated "
           "stereograms and recovers the depth from a stereogram. It does what the desktop "
           "program \\fBdotforge\\fR(1) does, from a shell.\n.PP\n"
        << Roff(kSettingsNote) << '\n';
    out << ".SH COMMANDS\n";
    for (const TCommandFacts& command : program.commands) {
        // The full stop is added here, so command descriptions must come without one; option
        // descriptions are written as they are.
        out << ".SS " << Roff(command.name) << '\n' << Roff(command.description) << ".\n";
        for (const TOptionFacts& option : command.options)
            WriteOption(out, option);
    }
    out << ".SH SETTINGS\n"
        << Roff(program.settingsGroup) << ": they may stand before or after the command's name.\n";
    for (const TOptionFacts& option : program.settings)
        WriteOption(out, option);
    out << ".SH OPTIONS\n";
    for (const TOptionFacts& option : program.general)
        WriteOption(out, option);
    out << ".SH EXIT STATUS\n";
    for (const TExitStatus& status : ExitStatuses())
        out << ".TP\n.B " << status.status << '\n' << Roff(status.meaning) << ".\n";
    out << ".SH EXAMPLES\n.nf\n";
    // Inside .nf the empty line shows as a gap between examples.
    for (const std::string& example : Examples())
        out << Roff(example) << "\n\n";
    out << ".fi\n.SH SEE ALSO\n\\fBdotforge\\fR(1)\n";
    return out.str();
}

std::string WindowManPage(const std::string& version) {
    std::ostringstream out;
    out << Header("dotforge", version);
    out << ".SH NAME\ndotforge \\- desktop program that makes autostereograms\n"
        << ".SH SYNOPSIS\n\\fBdotforge\\fR [\\fB\\-\\-screenshot\\fR \\fIFILE\\fR] "
           "[\\fIQt options\\fR]\n.br\n\\fBdotforge \\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
        << ".SH DESCRIPTION\n"
           "\\fBdotforge\\fR opens a window to make autostereograms: load a depth picture "
           "(lighter is nearer) or a 3D model in the left box, a texture or a colour picture in "
           "the right box, choose the kind and the viewing geometry, and press \\(lqGenerar\\(rq. "
           "A right click on the result saves it; a right click on the window offers 3D text, "
           "turning a model, animations, guides and live preview.\n"
        << ".SH SETTINGS\n"
           "The window's fields and menus take these settings, with the units, ranges and "
           "clamping of the options of the same name of \\fBdotforge\\-cli\\fR(1).\n";
    // Each rule becomes one entry, with its unit in parentheses only if it has one, so a new rule
    // reaches the page without a change here.
    for (const TSettingRule& rule : SettingRules()) {
        out << ".TP\n\\fB" << Roff(rule.key) << "\\fR";
        if (!rule.unit.empty()) out << " (" << Roff(rule.unit) << ")";
        out << '\n' << Roff(rule.description) << '\n';
    }
    // The options StartUp.cpp gives the program's QCommandLineParser.
    out << ".SH OPTIONS\n"
           ".TP\n\\fB\\-\\-screenshot\\fR \\fIFILE\\fR\n"
           "Save a picture of the screen to \\fIFILE\\fR once the window is up, then quit.\n"
           ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nPrint the options and exit.\n"
           ".TP\n\\fB\\-\\-help\\-all\\fR\nPrint the options with Qt's own and exit.\n"
           ".TP\n\\fB\\-v\\fR, \\fB\\-\\-version\\fR\nPrint the program's version and exit.\n"
           ".SH FILES\n.TP\n\\fI~/.config/Dotforge/dotforge.conf\\fR\n"
           "The folders the open and save dialogs last showed.\n"
           ".SH SEE ALSO\n\\fBdotforge\\-cli\\fR(1)\n";
    return out.str();
}

} // namespace dotforge::cli::docs
