/*
 * Runs dotforge-cli as a child process and hands back its exit status and output, with small file
 * helpers for the tests around it. RunCli lets StartCli spawn the program with its output sent to
 * two files in the scratch folder, waits, then reads and removes them, so a later listing shows
 * only what the program left. Two runs at once must not share a scratch folder, since they would
 * write the same capture files.
 */
#include "CliRunner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace dotforge::clitest {

pid_t StartCli(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const std::filesystem::path outPath = scratch / ".stdout";
    const std::filesystem::path errPath = scratch / ".stderr";
    std::vector<std::string> all{DOTFORGE_CLI};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of `all`, so it must be complete by now and outlive the
    // spawn.
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // The result is an error number, not -1 with errno set.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + all[0]);
    return pid;
}

TRunResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const std::filesystem::path outPath = scratch / ".stdout";
    const std::filesystem::path errPath = scratch / ".stderr";
    const pid_t pid = StartCli(args, scratch);
    int wait = 0;
    waitpid(pid, &wait, 0);

    TRunResult result;
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

// The limit is inherited by the program started; this process writes nothing meanwhile.
TRunResult RunCliWithFileSizeLimit(const std::vector<std::string>& args,
                                   const std::filesystem::path& scratch, std::uint64_t bytes) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    // Only the soft limit drops, because an ordinary process cannot raise its hard limit again.
    limited.rlim_cur = std::min<rlim_t>(bytes, before.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limited);
    TRunResult result;
    try {
        result = RunCli(args, scratch);
    } catch (...) {
        // RunCli throws when the program cannot start; the limit would then stay on the test
        // process.
        setrlimit(RLIMIT_FSIZE, &before);
        throw;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    return result;
}

std::filesystem::path SamplePath(const std::string& name) {
    return std::filesystem::path(DOTFORGE_SAMPLES) / name;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Hidden names are included, so leftover temporary files show.
std::set<std::filesystem::path> Listing(const std::filesystem::path& dir) {
    std::set<std::filesystem::path> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename());
    return names;
}

} // namespace dotforge::clitest
