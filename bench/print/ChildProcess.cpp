/*
 * Measures a program run as a child process, and takes the median of such figures. RunChild forks,
 * executes the program and blocks until it ends, so the wall-clock time includes the fork and the
 * program's start.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <chrono>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dotforge::bench {

TChildRun RunChild(const std::vector<std::string>& arguments) {
    // The pointers refer to the strings in arguments, which must stay unchanged until the exec.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    TChildRun run;
    // A failed fork returns the defaults, with succeeded false.
    if (child < 0) return run;
    int status = 0;
    struct rusage usage {};
    // wait4 reports this child's own usage, its resident peak included, apart from other children.
    if (::wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto toSeconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
    run.cpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    run.peakKilobytes = usage.ru_maxrss;
    // A failed exec ends as exit code 127, so it counts as a failure, as does death by a signal.
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the middle two: 1, 2, 4, 8 gives 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace dotforge::bench
