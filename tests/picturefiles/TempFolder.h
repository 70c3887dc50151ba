/*
 * Ties a uniquely named scratch folder to the lifetime of one object, so a test that returns early
 * at a failed assertion still cleans up.
 */
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace dotforge::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TTempFolder {
  public:
    TTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "picturefiles-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in place, hence the mutable string.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TTempFolder() {
        std::error_code ignored;
        // A test may have taken away the owner's rights to the folder, which would block the
        // removal.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace dotforge::testing
