#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace dotforge::bench {

// A fresh temporary folder for the files a benchmark writes, removed at exit.
inline const std::filesystem::path& BenchFolder() {
    namespace fs = std::filesystem;
    struct TFolder {
        fs::path path;
        TFolder() {
            std::string pattern =
                (fs::temp_directory_path() / "picturefiles-bench-XXXXXX").string();
            path = ::mkdtemp(pattern.data());
        }
        ~TFolder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const TFolder folder;
    return folder.path;
}

} // namespace dotforge::bench
