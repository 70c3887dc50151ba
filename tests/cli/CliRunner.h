#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

namespace dotforge::clitest {

struct TRunResult {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the built dotforge-cli with these arguments, its output captured through files in
// `scratch`, and waits for it. stderr is a file, never a terminal, as in a script.
TRunResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch);

// As RunCli, with the files it writes limited to this many bytes, as `ulimit -f` limits them.
TRunResult RunCliWithFileSizeLimit(const std::vector<std::string>& args,
                                   const std::filesystem::path& scratch, std::uint64_t bytes);

// As RunCli, without waiting: the caller waits for the process (and may signal it first). Its
// output goes to files in `scratch`, which RunCli names .stdout and .stderr.
pid_t StartCli(const std::vector<std::string>& args, const std::filesystem::path& scratch);

std::filesystem::path SamplePath(const std::string& name);

std::string ReadFile(const std::filesystem::path& path);

// The names in a folder, to show that a failed run left nothing behind.
std::set<std::filesystem::path> Listing(const std::filesystem::path& dir);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace dotforge::clitest
