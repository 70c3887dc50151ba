#include "testsupport/TempFolder.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace dotforge::testing {

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "dotforge-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // Tests take write permission away to make saving fail; removal needs it back.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

} // namespace dotforge::testing
