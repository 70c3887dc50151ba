#include "FileBytes.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotforge {

namespace {

// Closes the descriptor on every path. Opened without blocking, so that a named pipe given as a
// picture is refused at once (it is not a regular file) instead of waiting for a writer.
class TReadOnlyFile {
  public:
    explicit TReadOnlyFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~TReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    int Fd() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void CannotOpen(const std::filesystem::path& path, const std::string& reason) {
    throw EPictureFileError("Cannot open file " + path.string(), reason);
}

std::int64_t SizeOfRegularFile(const std::filesystem::path& path, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) CannotOpen(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) CannotOpen(path, "it is not a regular file");
    if (info.st_size > kMaxPictureFileBytes)
        throw EPictureFileError(path.string() + " is too large for a picture file (" +
                                    std::to_string(info.st_size) + " bytes)",
                                "a picture file may hold at most " +
                                    std::to_string(kMaxPictureFileBytes) + " bytes");
    return info.st_size;
}

} // namespace

TBytes ReadFileBytes(const std::filesystem::path& path) {
    const TReadOnlyFile file(path);
    if (file.Fd() < 0) CannotOpen(path, std::strerror(errno));
    TBytes bytes(static_cast<std::size_t>(SizeOfRegularFile(path, file.Fd())));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.Fd(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EPictureFileError("Stream read error", std::strerror(errno));
        if (got == 0) break; // the file shrank while we read it
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace dotforge
