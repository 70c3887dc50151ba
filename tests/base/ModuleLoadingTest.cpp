/*
 * Checks two pieces of module loading: the ordered list of paths where a module is looked for, and
 * the lookup of an entry point by library and symbol name. The list tests depend on a folder
 * setting that outlives a single test, so their fixture clears it afterwards. The entry tests load
 * a system library and compare pointers, or the start of the error text.
 */
#include "base/ModuleEntry.h"
#include "base/ModulePlaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace dotforge {
namespace {

using TPlaces = std::vector<std::filesystem::path>;

// The folder is the process's; each test leaves it as it found it.
class ModulePlacesTest : public ::testing::Test {
  protected:
    void TearDown() override { LookForModulesIn({}); }
};

TEST_F(ModulePlacesTest, TheBuildsPlaceAloneUntilAFolderIsNamed) {
    EXPECT_EQ(ModulePlaces("/build/scene/module.so"), TPlaces{"/build/scene/module.so"});
}

TEST_F(ModulePlacesTest, TheNamedFolderComesFirstThenTheBuildsPlace) {
    LookForModulesIn("/usr/lib/dotforge");
    // The named folder is joined with the file name alone; /build/scene is dropped from the first
    // path.
    EXPECT_EQ(ModulePlaces("/build/scene/module.so"),
              (TPlaces{"/usr/lib/dotforge/module.so", "/build/scene/module.so"}));
}

// The C maths library stands in for a module the build made: every Linux has it.
TEST(ModuleEntryTest, GivesTheSameEntryOnEveryCall) {
    void* first = ModuleEntry("libm.so.6", "cos", "maths library");
    // Two null results would compare equal below, so null is ruled out first.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ModuleEntry("libm.so.6", "cos", "maths library"), first);
}

TEST(ModuleEntryTest, NamesWhatCouldNotBeLoadedOrFound) {
    struct TCase {
        const char* built;
        const char* symbol;
        std::string message;
    };
    for (const TCase& c : {
             TCase{"/nonexistent/module.so", "entry", "the test module cannot be loaded: "},
             TCase{"libm.so.6", "dotforge_no_such_entry",
                   "the test module libm.so.6 has no entry point"},
         }) {
        try {
            ModuleEntry(c.built, c.symbol, "test module");
            // Records the failure without throwing, so the next case still runs.
            ADD_FAILURE() << c.built << " loaded";
        } catch (const std::runtime_error& error) {
            // The first message ends in a colon, and whatever reason follows it is left open.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
}

} // namespace
} // namespace dotforge
