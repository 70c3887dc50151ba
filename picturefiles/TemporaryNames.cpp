#include "picturefiles/TemporaryNames.h"

#include <cerrno>
#include <charconv>
#include <mutex>
#include <random>
#include <set>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace dotforge {
namespace {

namespace fs = std::filesystem;

// The process id a name of this kind carries, or 0 for any other name (another program's, or
// this program's older names, which carried no process).
pid_t OwnerOf(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return 0;
    const std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (error != std::errc{} || pid <= 0 || end == middle.data() + middle.size() || *end != '-')
        return 0;
    const std::string_view random =
        middle.substr(static_cast<std::size_t>(end - middle.data()) + 1);
    if (random.empty() || random.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return pid;
}

// A process of another pid namespace sharing the folder is not seen by kill; its lock is.
bool NoOneHolds(const fs::path& path, pid_t owner) {
    if (::kill(owner, 0) == 0 || errno != ESRCH) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Whether this run looked through the folder for this kind already.
bool FirstLook(const fs::path& folder, std::string_view prefix) {
    static std::mutex mutex;
    static std::set<std::pair<fs::path, std::string>> looked;
    std::error_code error;
    const fs::path where = fs::weakly_canonical(fs::absolute(folder, error), error);
    const std::lock_guard lock(mutex);
    return looked.emplace(where, std::string(prefix)).second;
}

} // namespace

std::string TemporaryName(std::string_view prefix, std::string_view suffix) {
    static std::mutex mutex;
    static std::random_device entropy;
    unsigned random = 0;
    {
        const std::lock_guard lock(mutex);
        random = entropy();
    }
    return std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(random) +
           std::string(suffix);
}

void HoldTemporary(int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);
}

void RemoveStaleTemporaries(const fs::path& folder, std::string_view prefix,
                            std::string_view suffix) {
    if (!FirstLook(folder, prefix)) return;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path path = entry->path();
        const pid_t owner = OwnerOf(path.filename().native(), prefix, suffix);
        std::error_code ignored;
        if (owner != 0 && NoOneHolds(path, owner)) fs::remove_all(path, ignored);
    }
}

} // namespace dotforge
