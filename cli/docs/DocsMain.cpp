// dotforge-cli-docs FOLDER: writes the manual pages (dotforge-cli.1, dotforge.1) and the shell
// completions (dotforge-cli.bash, _dotforge-cli, dotforge-cli.fish) from the command line the
// program parses with. The build runs it; it is not installed.

#include "CommandLine.h"
#include "Completions.h"
#include "ManPages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (file) return true;
    std::fprintf(stderr, "dotforge-cli-docs: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dotforge-cli-docs FOLDER\n", stderr);
        return 2;
    }
    using namespace dotforge::cli;
    TCommandLine commandLine;
    const docs::TProgramFacts program = docs::ReadProgram(commandLine.app);
    const std::filesystem::path folder = argv[1];
    const bool written =
        Write(folder / "dotforge-cli.1", docs::CliManPage(program, DOTFORGE_VERSION)) &&
        Write(folder / "dotforge.1", docs::WindowManPage(DOTFORGE_VERSION)) &&
        Write(folder / "dotforge-cli.bash", docs::BashCompletion(program)) &&
        Write(folder / "_dotforge-cli", docs::ZshCompletion(program)) &&
        Write(folder / "dotforge-cli.fish", docs::FishCompletion(program));
    return written ? 0 : 1;
}
