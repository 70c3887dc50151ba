#pragma once

#include <filesystem>
#include <string>

namespace dotforge::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TTempFolder {
  public:
    // Throws std::runtime_error when no folder can be made.
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file (or folder) of this name inside; nothing is created.
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

} // namespace dotforge::testing
