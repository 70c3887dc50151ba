// dotforge-cli: renders stereograms and prints their geometry from the command line.
// Exit status: 0 done, 1 the run failed, 2 the command line is wrong.

#include "CliErrors.h"
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

namespace {

using namespace dotforge::cli;

int UsageError(const std::string& message) {
    std::cerr << kProgram << ": error: " << message << '\n' << kUsage;
    return 2;
}

// Each line of the message is an error of its own (--strict can find several).
int Failure(const std::string& message) {
    std::istringstream lines(message);
    std::string line;
    do {
        std::getline(lines, line);
        std::cerr << kProgram << ": error: " << line << '\n';
    } while (lines && lines.peek() != EOF);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // At the file-size limit a write then fails with "File too large", which every command
    // reports and cleans up after (an animation's frames folder too), instead of the program
    // ending where it stands.
    std::signal(SIGXFSZ, SIG_IGN);
    TCommandLine commandLine;
    try {
        commandLine.app.parse(argc, argv);
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n' << std::flush;
        return std::cout ? 0 : Failure("cannot write the version to standard output");
    } catch (const CLI::Success&) {
        // Every help request shows the whole help: the commands share their settings.
        std::cout << commandLine.app.get_formatter()->make_help(&commandLine.app, kProgram,
                                                                CLI::AppFormatMode::All)
                  << std::flush;
        // A help text that did not arrive (a full disk, a closed pipe) is a failure.
        return std::cout ? 0 : Failure("cannot write the help to standard output");
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    try {
        return commandLine.Run();
    } catch (const EUsageError& error) {
        return UsageError(error.what());
    } catch (const std::bad_alloc&) {
        return Failure("Out of memory");
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
}
