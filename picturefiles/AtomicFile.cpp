#include "AtomicFile.h"

#include "picturefiles/AtomicOutput.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotforge {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void CannotCreate(const fs::path& target, const std::string& reason) {
    throw EPictureFileError("Cannot create file " + target.string(), reason);
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Saving through a link replaces the file it points at, not the link.
fs::path FollowLink(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    const fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

} // namespace

TAtomicOutput::TAtomicOutput(const fs::path& requested)
    : target_(FollowLink(requested)), name_(requested) {
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    // Replacing by rename would get past a read-only file or swap out a folder; refuse both, as
    // creating the file in place would.
    if (exists && !S_ISREG(existing.st_mode)) CannotCreate(requested, "it is not a regular file");
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        CannotCreate(requested, std::strerror(errno));
    std::random_device entropy;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        path_ = FolderOf(target_) / (".dotforge-" + std::to_string(entropy()) + ".tmp");
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) CannotCreate(name_, std::strerror(errno));
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(path_.c_str());
        CannotCreate(name_, std::strerror(error));
    }
}

TAtomicOutput::~TAtomicOutput() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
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
}

void WriteFileAtomically(const fs::path& target, TByteSpan bytes) {
    TAtomicOutput output(target);
    output.Write(bytes);
    output.Commit();
}

} // namespace dotforge
