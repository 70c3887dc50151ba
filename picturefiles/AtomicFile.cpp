#include "AtomicFile.h"

#include "picturefiles/AtomicOutput.h"
#include "picturefiles/TemporaryNames.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotforge {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryPrefix = ".dotforge-";
constexpr const char* kTemporarySuffix = ".tmp";

[[noreturn]] void CannotCreate(const fs::path& target, const std::string& reason) {
    throw EPictureFileError("Cannot create file " + target.string(), reason);
}

// The temporary files being written, so that a signal that ends the program removes them first.
// The handler reads only these fixed buffers; a slot's name is complete before it is marked used.
enum class TSlotState : int { Free, Reserved, Created };
struct TTemporarySlot {
    std::atomic<TSlotState> state{TSlotState::Free};
    std::array<char, PATH_MAX> name{};
};
std::array<TTemporarySlot, 16> temporarySlots;

class TTemporaryNames {
  public:
    // Reserved before the file is made, so that the signals are caught by the time it exists.
    // -1 when every slot is taken or the name is too long: the file then only lacks this
    // protection.
    int Reserve(const fs::path& path);
    // Creates the reserved file with the signals held back until it is marked, so that no
    // signal can end the program between the two and leave it behind. The open's result.
    int Create(const fs::path& path, int slot);
    void Release(int slot);

  private:
    static constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

    static void RemoveAllAndDie(int signal);
    void CatchSignals();
    void ReleaseSignals();

    std::mutex mutex_;
    int files_ = 0;
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::array<bool, kSignals.size()> caught_{};
};

TTemporaryNames& TemporaryNames() {
    static TTemporaryNames names;
    return names;
}

int TTemporaryNames::Reserve(const fs::path& path) {
    const std::string& name = path.native();
    if (name.size() >= PATH_MAX) return -1;
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < temporarySlots.size(); ++i) {
        TTemporarySlot& slot = temporarySlots[i];
        if (slot.state.load() != TSlotState::Free) continue;
        std::memcpy(slot.name.data(), name.c_str(), name.size() + 1);
        slot.state.store(TSlotState::Reserved);
        if (files_++ == 0) CatchSignals();
        return static_cast<int>(i);
    }
    return -1;
}

// Only once created may a signal remove the file: a name that could not be created may be
// someone else's.
int TTemporaryNames::Create(const fs::path& path, int slot) {
    sigset_t fatal;
    sigset_t previous;
    sigemptyset(&fatal);
    for (const int signal : kSignals)
        sigaddset(&fatal, signal);
    ::pthread_sigmask(SIG_BLOCK, &fatal, &previous);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int error = errno;
    if (fd >= 0 && slot >= 0)
        temporarySlots[static_cast<std::size_t>(slot)].state.store(TSlotState::Created);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return fd;
}

void TTemporaryNames::Release(int slot) {
    if (slot < 0) return;
    const std::lock_guard lock(mutex_);
    temporarySlots[static_cast<std::size_t>(slot)].state.store(TSlotState::Free);
    if (--files_ == 0) ReleaseSignals();
}

// Only signals that would end the program as they stand: one the program ignores or handles
// itself leaves the save to finish or fail in the ordinary way.
void TTemporaryNames::CatchSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        caught_[i] = false;
        if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
        if ((previous_[i].sa_flags & SA_SIGINFO) != 0 || previous_[i].sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveAllAndDie;
        sigemptyset(&action.sa_mask);
        for (const int other : kSignals)
            sigaddset(&action.sa_mask, other);
        caught_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

void TTemporaryNames::ReleaseSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (caught_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
}

// Async-signal-safe only: unlink, signal and raise.
void TTemporaryNames::RemoveAllAndDie(int signal) {
    for (TTemporarySlot& slot : temporarySlots)
        if (slot.state.load() == TSlotState::Created) ::unlink(slot.name.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Saving through a link replaces the file it points at, not the link; a link to a file that does
// not exist yet creates that file. Read link by link, since a dangling link has no canonical path.
fs::path FollowLink(const fs::path& target) {
    constexpr int kMostLinks = 40; // as the system's own limit on a chain of links
    fs::path path = target;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

} // namespace

TAtomicOutput::TAtomicOutput(const fs::path& requested)
    : target_(FollowLink(requested)), name_(requested) {
    // The system would take the name only up to the NUL: another file than the one named.
    if (requested.native().find('\0') != std::string::npos)
        CannotCreate(requested, "the name holds a NUL character");
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    // A loop of links has no file at its end; the rename would put one in place of a link.
    if (!exists && errno == ELOOP) CannotCreate(requested, std::strerror(ELOOP));
    // Replacing by rename would get past a read-only file or swap out a folder; refuse both, as
    // creating the file in place would.
    if (exists && !S_ISREG(existing.st_mode)) CannotCreate(requested, "it is not a regular file");
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        CannotCreate(requested, std::strerror(errno));
    RemoveStaleTemporaries(FolderOf(target_), kTemporaryPrefix, kTemporarySuffix);
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        path_ = FolderOf(target_) / TemporaryName(kTemporaryPrefix, kTemporarySuffix);
        slot_ = TemporaryNames().Reserve(path_);
        fd_ = TemporaryNames().Create(path_, slot_);
        if (fd_ >= 0) break;
        const int error = errno;
        TemporaryNames().Release(slot_);
        slot_ = -1;
        errno = error;
        if (error != EEXIST) break;
    }
    if (fd_ < 0) {
        path_.clear();
        CannotCreate(name_, std::strerror(errno));
    }
    HoldTemporary(fd_);
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        const int error = errno;
        Abandon();
        CannotCreate(name_, std::strerror(error));
    }
}

TAtomicOutput::~TAtomicOutput() {
    Abandon();
}

void TAtomicOutput::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    TemporaryNames().Release(slot_);
    slot_ = -1;
}

void TAtomicOutput::Write(TByteSpan bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) throw EPictureFileError("Stream write error", std::strerror(errno));
        written += static_cast<std::size_t>(done);
    }
}

void TAtomicOutput::Commit() {
    if (::fsync(fd_) != 0) throw EPictureFileError("Stream write error", std::strerror(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw EPictureFileError("Stream write error", std::strerror(errno));
    if (::rename(path_.c_str(), target_.c_str()) != 0) CannotCreate(name_, std::strerror(errno));
    path_.clear();
    TemporaryNames().Release(slot_);
    slot_ = -1;
}

void WriteFileAtomically(const fs::path& target, TByteSpan bytes) {
    TAtomicOutput output(target);
    output.Write(bytes);
    output.Commit();
}

} // namespace dotforge
