#include "picturefiles/MadeFolders.h"

#include <algorithm>

namespace dotforge {

namespace fs = std::filesystem;

std::error_code TMadeFolders::Make(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> missing;
    for (fs::path at = fs::absolute(folder, error).lexically_normal();
         !error && !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    if (error) return error;
    // One by one, so that a folder another thread or program made meanwhile is not counted ours.
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (fs::create_directory(*at, error)) made_.push_back(*at);
        if (error) return error;
    }
    return {};
}

void TMadeFolders::RemoveEmpty() {
    std::sort(made_.begin(), made_.end(), [](const fs::path& a, const fs::path& b) {
        return a.native().size() > b.native().size();
    });
    std::error_code ignored;
    for (const fs::path& folder : made_)
        fs::remove(folder, ignored); // removes only an empty folder
    made_.clear();
}

} // namespace dotforge
