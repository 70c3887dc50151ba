#pragma once

#include "picturefiles/PictureCodecs.h"

#include <filesystem>

namespace dotforge {

// A file written in pieces to a temporary file in the target's folder and renamed over the target
// only once it is complete and flushed to disk, so that a failed or abandoned save leaves no
// partial file and an existing target untouched. A replaced file keeps its permissions; a
// symbolic link is followed, and a dangling one creates the file it points at. A fatal signal
// (SIGINT, SIGTERM, SIGHUP, SIGXFSZ) during the write removes the temporary file first. Throws
// EPictureFileError: "Cannot create file <name>" when the file cannot be created or replaced,
// "Stream write error" when writing fails.
class TAtomicOutput {
  public:
    explicit TAtomicOutput(const std::filesystem::path& target);
    // Removes the temporary file unless it was committed.
    ~TAtomicOutput();
    TAtomicOutput(const TAtomicOutput&) = delete;
    TAtomicOutput& operator=(const TAtomicOutput&) = delete;

    void Write(TByteSpan bytes);
    // For a library that writes the file by its name instead of through Write (a video muxer that
    // goes back to fill in its index): it must have closed the file before Commit.
    const std::filesystem::path& TemporaryPath() const { return path_; }
    void Commit(); // flush, close and rename over the target

  private:
    void Abandon();

    std::filesystem::path target_;
    std::filesystem::path name_;
    std::filesystem::path path_;
    int fd_ = -1;
    int slot_ = -1; // among the temporary files a fatal signal removes
};

} // namespace dotforge
