// What goes wrong: the status, the message, and nothing written or replaced.

#include "CliRunner.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::TTempFolder;

namespace fs = std::filesystem;

// Runs the command-line program with bad arguments, files and values, then checks its exit status,
// both output streams and the folder it was given. Rows of TErrorCase hold the argument lists, and
// Expand turns their tokens into real paths just before RunCli, because the temporary folder
// exists only while a test runs. The folder's listing is taken after the fixtures are laid out and
// compared with a second one after the run. Two further tests cover how numbers may be spelled and
// what the help text has to mention.
constexpr int kFailed = 1;
// Expected when the command line itself is refused. The test ties this status to the usage text,
// which a kFailed run must not print.
constexpr int kUsage = 2;

// One command line that must fail. The strings stay unexpanded here, since the rows are built
// before any test has a folder.
struct TErrorCase {
    const char* name;
    // {samples} is understood too and stands for the folder of sample pictures.
    std::vector<std::string> args; // {out} is an existing output file, {dir} the test's folder
    int status;
    // A fragment looked for anywhere in the error text, so a row can name just the option, the
    // file or the engine's own words.
    std::string message;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const TErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes its argument by value and edits that copy, so the shared row keeps its tokens. Text
// without a token, including the empty string of DepthNameEmpty, comes back unchanged.
std::string Expand(std::string arg, const fs::path& dir) {
    // Only the first pair spells out its type: the element type of the list is deduced from it,
    // and the bare braces after it have no type of their own.
    for (const auto& [token, value] :
         {std::pair<std::string, std::string>{"{out}", (dir / "out.png").string()},
          {"{dir}", dir.string()},
          {"{samples}", SamplePath("").string()}}) {
        // Replaces the first occurrence of each token, so an argument may hold a given token once.
        // "{dir}/out.gif" passes the first round untouched and gets its folder in the second.
        const std::size_t at = arg.find(token);
        if (at != std::string::npos) arg.replace(at, token.size(), value);
    }
    return arg;
}

// Carries the row and no state of its own; the test body makes a new folder for each case.
class ErrorPaths : public ::testing::TestWithParam<TErrorCase> {};

// Builds the same set of files for each row, runs the program once, and holds the result against
// the row and against the folder's earlier state.
TEST_P(ErrorPaths, ReportAndLeaveEveryFileAsItWas) {
    const TErrorCase& c = GetParam();
    TTempFolder dir;
    const std::string kept = "an earlier picture";
    // The output file exists beforehand, so a run that opened or truncated it before failing would
    // show up as changed contents.
    WriteFile(dir.File("out.png"), kept);
    WriteFile(dir.File("garbage.png"), "this is no picture");
    WriteFile(dir.File("empty.bmp"), "");
    // A folder with a picture's extension: the name passes as a known format, so the failure comes
    // from writing, not from the format check that out.gif meets.
    fs::create_directory(dir.File("folder.png"));
    // Must come after the fixtures and before the run, or the fixtures themselves would count as
    // files left behind.
    const std::set<fs::path> before = Listing(dir.Path());

    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(Expand(arg, dir.Path()));
    const TRunResult result = RunCli(args, dir.Path());

    EXPECT_EQ(result.status, c.status);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: nothing may be printed ahead of the error.
    EXPECT_EQ(result.err.rfind("dotforge-cli: error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Checks both directions: usage text has to appear for kUsage and has to be absent for
    // kFailed.
    EXPECT_EQ(result.err.find("usage: dotforge-cli") != std::string::npos, c.status == kUsage)
        << result.err;
    EXPECT_EQ(result.out, "");
    // The listing compares paths alone, so an overwritten out.png would pass it; the contents need
    // this check of their own.
    EXPECT_EQ(ReadFile(dir.File("out.png")), kept);
    EXPECT_EQ(Listing(dir.Path()), before) << "a file was left behind";
}

// Rows with kFailed fail on a file or in the engine, rows with kUsage on the command line. Some
// values are chosen to catch a careless conversion: 4294967368 is 2^32 + 72, which cut to 32 bits
// would become an ordinary 72 DPI. Quality 101 lies just past the range 1..100, while 50 is within
// it and is refused because the output is a PNG. The lambda makes the row's name part of the test
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorPaths,
    ::testing::Values(
        TErrorCase{"NoCommand", {}, kUsage, "subcommand"},
        TErrorCase{"DepthNotGiven",
                   {"render", "-o", "{out}"},
                   kUsage,
                   "-d DEPTH, --model FILE or --text WORDS is required"},
        TErrorCase{"DepthNameEmpty", {"render", "-d", "", "-o", "{out}"}, kUsage, "--depth"},
        TErrorCase{"TextureNameEmpty",
                   {"geometry", "-d", "{samples}/pyramid.png", "-t", ""},
                   kUsage,
                   "--texture"},
        TErrorCase{"DepthFileMissing",
                   {"render", "-d", "{dir}/missing.png", "-o", "{out}"},
                   kFailed,
                   "missing.png"},
        TErrorCase{"DepthFileNotAPicture",
                   {"render", "-d", "{dir}/garbage.png", "-o", "{out}"},
                   kFailed,
                   "garbage.png"},
        TErrorCase{"TextureFileMissing",
                   {"render", "--kind", "textured", "-d", "{samples}/torus.png", "-t",
                    "{dir}/missing.png", "-o", "{out}"},
                   kFailed,
                   "cannot read texture"},
        // A BMP without pixels loads as an empty picture; the engine has the word.
        TErrorCase{"DepthPictureEmpty",
                   {"render", "-d", "{dir}/empty.bmp", "-o", "{out}"},
                   kFailed,
                   "DepthMap is empty"},
        TErrorCase{"TexturedWithoutTexture",
                   {"render", "--kind", "textured", "-d", "{samples}/torus.png", "-o", "{out}"},
                   kFailed,
                   "MaskMap is empty"},
        TErrorCase{"ColourPictureOfAnotherSize",
                   {"render", "--kind", "colored-dot", "-d", "{samples}/pyramid.png", "-t",
                    "{samples}/waves.png", "-o", "{out}"},
                   kFailed,
                   "If Use Colored dot, MaskMap & DepthMap must have same size"},
        TErrorCase{"FarPlaneAtThePicture",
                   {"render", "-d", "{samples}/pyramid.png", "--max-depth", "0", "-o", "{out}"},
                   kFailed,
                   "Division by zero"},
        TErrorCase{"SeparationOfTheEyes",
                   {"geometry", "--separation", "180"},
                   kFailed,
                   "Floating point division by zero"},
        TErrorCase{"OutputFolderMissing",
                   {"render", "-d", "{samples}/pyramid.png", "-o", "{dir}/no/such/out.png"},
                   kFailed,
                   "cannot write output"},
        TErrorCase{"OutputIsAFolder",
                   {"render", "-d", "{samples}/pyramid.png", "-o", "{dir}/folder.png"},
                   kFailed,
                   "cannot write output"},
        TErrorCase{"OutputFormatUnknown",
                   {"render", "-d", "{samples}/pyramid.png", "-o", "{dir}/out.gif"},
                   kUsage,
                   "out.gif"},
        TErrorCase{"UnknownOption", {"geometry", "--frobnicate"}, kUsage, "--frobnicate"},
        TErrorCase{"DpiNotANumber", {"geometry", "--dpi", "72dpi"}, kUsage, "--dpi"},
        TErrorCase{"DpiBeyond32Bits", {"geometry", "--dpi", "4294967368"}, kUsage, "--dpi"},
        TErrorCase{"DistanceNotFinite", {"geometry", "--max-depth", "nan"}, kUsage, "--max-depth"},
        TErrorCase{"DistanceInfinite",
                   {"geometry", "--observ-distance", "inf"},
                   kUsage,
                   "--observ-distance"},
        TErrorCase{"UnknownKind", {"geometry", "--kind", "plaid"}, kUsage, "--kind"},
        TErrorCase{"SeedNegative",
                   {"render", "-d", "{samples}/pyramid.png", "-o", "{out}", "--seed", "-1"},
                   kUsage,
                   "--seed"},
        TErrorCase{
            "QualityOutOfRange",
            {"render", "-d", "{samples}/pyramid.png", "-o", "{dir}/out.jpg", "--quality", "101"},
            kUsage,
            "--quality"},
        TErrorCase{"TooManyThreads",
                   {"render", "-d", "{samples}/pyramid.png", "-o", "{out}", "--threads", "1025"},
                   kUsage,
                   "--threads"},
        TErrorCase{"QualityForPng",
                   {"render", "-d", "{samples}/pyramid.png", "-o", "{out}", "--quality", "50"},
                   kUsage,
                   "--quality"}),
    [](const ::testing::TestParamInfo<TErrorCase>& info) { return info.param.name; });

// Each command once parsed its numbers its own way: render took "+50" for --quality where depth
// refused it, and batch --jobs went through CLI11's conversion. Alone on the line, an option
// either fails on its value or gets as far as asking for what is missing.
TEST(Numbers, EveryCommandTakesAndRefusesTheSameSpellings) {
    struct TOption {
        std::vector<std::string> args; // the option's name last
        // Chooses which column of the spelling table applies: true for options that take whole
        // numbers only.
        bool whole;
    };
    const std::vector<TOption> options{
        {{"render", "--quality"}, true}, {{"depth", "--quality"}, true},
        {{"render", "--threads"}, true}, {{"animate", "--threads"}, true},
        {{"animate", "--frames"}, true}, {{"batch", "jobs.jsonl", "--jobs"}, true},
        {{"geometry", "--dpi"}, true},   {{"depth", "--supersample"}, true},
        {{"animate", "--fps"}, false},   {{"geometry", "--max-depth"}, false},
        {{"depth", "--fov"}, false},
    };
    struct TSpelling {
        std::string text;
        bool wholeTakesIt;
        bool realTakesIt;
    };
    // Each spelling that is accepted anywhere means 5, so the rows differ in form and not in
    // value. "5.0" and "5e0" separate the two kinds of option.
    const std::vector<TSpelling> spellings{
        {"5", true, true},      {"+5", true, true},    {"05", true, true},    {"5.0", false, true},
        {"5e0", false, true},   {"0x5", false, false}, {"5 ", false, false},  {" 5", false, false},
        {"5abc", false, false}, {"++5", false, false}, {"+-5", false, false}, {"inf", false, false},
        {"nan", false, false},  {"", false, false},
    };
    TTempFolder dir;
    for (const TOption& option : options)
        for (const TSpelling& spelling : spellings) {
            // A copy, because the same option is run again with the next spelling and its last
            // element is still needed below as the option's name.
            std::vector<std::string> args = option.args;
            args.push_back(spelling.text);
            const TRunResult result = RunCli(args, dir.Path());
            // The exit status cannot tell, since an accepted value may still fail for a missing
            // argument. The quoted value is matched instead, as in "--quality: '5.0' is not", so
            // an error about something else does not count as a refusal.
            const bool refused = result.err.find(option.args.back() + ": '" + spelling.text +
                                                 "' is not") != std::string::npos;
            const bool expected = option.whole ? spelling.wholeTakesIt : spelling.realTakesIt;
            EXPECT_EQ(!refused, expected) << option.args.front() << ' ' << option.args.back()
                                          << " '" << spelling.text << "'\n"
                                          << result.err;
        }
}

// Both help pages are held to the same list, so the general page has to show the options of
// render, and render's page has to mention geometry. The text belongs on standard output, with
// nothing on the error stream.
TEST(Help, ListsEveryOptionWithItsUnitsAndSucceeds) {
    TTempFolder dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"render", "--help"}}) {
        const TRunResult result = RunCli(args, dir.Path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        for (const char* option : {"render",
                                   "geometry",
                                   "--depth",
                                   "--texture",
                                   "--output",
                                   "--kind",
                                   "--blur",
                                   "--dot-intensity",
                                   "--dot-color",
                                   "--oversampling",
                                   "--observ-distance",
                                   "--max-depth",
                                   "--min-depth",
                                   "--dpi",
                                   "--height",
                                   "--width",
                                   "--separation",
                                   "--seed",
                                   "--quality",
                                   "--threads",
                                   "--quiet",
                                   "inches",
                                   "1..99",
                                   "1..8",
                                   "1..100",
                                   "0..4294967295"})
            EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace dotforge::clitest
