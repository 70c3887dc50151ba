#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace dotforge {

// Folders made for files about to be written, remembered so that those that stayed empty (every
// file meant for them failed) can go again and a failed run leaves nothing new.
class TMadeFolders {
  public:
    // Makes folder and the folders above it that are missing; the error, if any.
    std::error_code Make(const std::filesystem::path& folder);
    // Removes the folders it made that are empty, the deepest first; one that something was put
    // in since stays.
    void RemoveEmpty();

  private:
    std::vector<std::filesystem::path> made_;
};

} // namespace dotforge
