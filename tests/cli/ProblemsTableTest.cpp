// render, batch and animate run through one render job, so the same settings give the same
// warnings, the same strict refusals and the same explained errors in each.

#include "CliRunner.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::TTempFolder;

// Runs each row of one table through render, animate and batch and expects the same exit status
// and the same words on stderr from all three. A row holds its settings once, as pairs: Options
// turns them into arguments for render and animate, and ManifestLine into a JSON line for batch,
// so the commands cannot drift apart in what they are asked. Each command writes its own output in
// the case's temporary folder. A separate test at the end checks a limit of the output format with
// render and batch alone.
struct TProblemCase {
    const char* name;
    // Options as --key value pairs ("" for a flag); batch gives them as manifest keys.
    std::vector<std::pair<std::string, std::string>> settings;
    int status;
    std::string said; // on stderr, after the command's own prefix
};

// GoogleTest finds this overload by the argument's type and shows the name instead of the bytes of
// the struct.
void PrintTo(const TProblemCase& c, std::ostream* os) {
    *os << c.name;
}

// A flag has an empty value and adds only its name: {"strict", ""} gives --strict, while {"dpi",
// "500"} gives --dpi 500 as two arguments.
std::vector<std::string> Options(const TProblemCase& c) {
    std::vector<std::string> args;
    for (const auto& [key, value] : c.settings) {
        args.push_back("--" + key);
        if (!value.empty()) args.push_back(value);
    }
    return args;
}

// Values are written without quotes, so a row can hold numbers and flags but not plain words. The
// pairs {"dpi", "500"} and {"strict", ""} become "dpi": 500, "strict": true. The line end closes
// the job, as each line of the manifest is one JSON object.
std::string ManifestLine(const TProblemCase& c, const std::string& depth,
                         const std::string& output) {
    std::string line = "{\"depth\": \"" + depth + "\", \"output\": \"" + output + "\"";
    for (const auto& [key, value] : c.settings)
        line += ", \"" + key + "\": " + (value.empty() ? "true" : value);
    return line + "}\n";
}

class SameProblemsEverywhere : public ::testing::TestWithParam<TProblemCase> {};

// All three runs are quiet, so the warnings and notes in the table must come through in spite of
// -q.
TEST_P(SameProblemsEverywhere, RenderBatchAndAnimate) {
    const TProblemCase& c = GetParam();
    TTempFolder dir;
    const std::string depth = SamplePath("pyramid.png").string();

    std::vector<std::string> render{"render", "-q",  "--seed", "1",
                                    "-d",     depth, "-o",     dir.File("r.png").string()};
    // animate gets the same depth picture twice, so both of its pictures meet the same problem.
    std::vector<std::string> animate{"animate", "-q", "--seed", "1",  "-d",
                                     depth,     "-d", depth,    "-o", dir.File("a.gif").string()};
    for (const std::string& option : Options(c)) {
        render.push_back(option);
        animate.push_back(option);
    }
    const TRunResult rendered = RunCli(render, dir.Path());
    const TRunResult animated = RunCli(animate, dir.Path());
    // The case's settings stand in the manifest line; the batch command line carries none of them.
    WriteFile(dir.File("jobs.jsonl"), ManifestLine(c, depth, dir.File("b.png").string()));
    const TRunResult batch = RunCli({"batch", "-q", dir.File("jobs.jsonl").string()}, dir.Path());

    EXPECT_EQ(rendered.status, c.status) << rendered.err;
    EXPECT_EQ(animated.status, c.status) << animated.err;
    EXPECT_EQ(batch.status, c.status) << batch.err;
    // Only a part of stderr is looked for, because each command puts its own prefix in front.
    EXPECT_NE(rendered.err.find(c.said), std::string::npos) << rendered.err;
    EXPECT_NE(animated.err.find(c.said), std::string::npos) << animated.err;
    EXPECT_NE(batch.err.find(c.said), std::string::npos) << batch.err;
    // A refused animation must leave no file, and a run with mere warnings must still write one.
    EXPECT_EQ(std::filesystem::exists(dir.File("a.gif")), c.status == 0);
}

// Shared by two rows: with "warning: " in front when the run goes on, and by itself when --strict
// turns it into a refusal.
constexpr const char* kPatternTooWide =
    "the far plane repeats every 625 pixels (--dpi 500, --max-depth 14), more than the "
    "picture's width of 100 pixels";

// Rows with status 0 expect a warning or a note beside a finished picture, rows with status 1 an
// error. In GuidesPastTheSizeLimit the band at the default 72 DPI is 72 / 4 = 18 rows, and 65535 +
// 18 = 65553. The number -1e300 comes back as -1e+300 because the message prints the parsed value,
// not the text that was typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameProblemsEverywhere,
    ::testing::Values(
        TProblemCase{"Warning",
                     {{"dpi", "500"}, {"width", "100"}},
                     0,
                     std::string("warning: ") + kPatternTooWide},
        TProblemCase{"StrictRefuses",
                     {{"dpi", "500"}, {"width", "100"}, {"strict", ""}},
                     1,
                     kPatternTooWide},
        TProblemCase{"NearBeyondFar",
                     {{"min-depth", "20"}},
                     0,
                     "warning: --min-depth 20 lies behind --max-depth 14"},
        TProblemCase{"ExplainedWriterError",
                     {{"separation", "0"}},
                     1,
                     "Division by zero: --separation 0 leaves no pattern width"},
        TProblemCase{"ExplainedRunError",
                     {{"min-depth", "-1e300"}},
                     1,
                     "Invalid floating point operation: --min-depth -1e+300 and --max-depth 14 "
                     "at --dpi 72 put depths further from the picture than whole pixels reach"},
        // Refused before the run: the guide band would make a picture no reader takes back.
        TProblemCase{"GuidesPastTheSizeLimit",
                     {{"large", ""}, {"width", "100"}, {"height", "65535"}, {"guides", ""}},
                     1,
                     "--guides adds 18 rows: the picture would be 100 x 65553 pixels, more than "
                     "the 65535 rows a picture can have to be read again"},
        TProblemCase{"ClassicClampNote",
                     {{"width", "2000"}},
                     0,
                     "note: width 2000 is above the classic limit of 1024"},
        TProblemCase{"DpiHeldToHalfASideNote",
                     {{"dpi", "1000"}},
                     0,
                     "note: --dpi 1000 is held to half the shorter side the picture has when the "
                     "DPI is written, before its sizes; rendered at 400 DPI"}),
    [](const ::testing::TestParamInfo<TProblemCase>& info) { return info.param.name; });

// A JPEG holds 65500 pixels a side, fewer than the large limit: refused before the run, which
// would otherwise render the whole picture and fail only when saving it.
TEST(OutputFormatLimits, JpegTooTallIsRefusedBeforeTheRun) {
    TTempFolder dir;
    const std::string depth = SamplePath("pyramid.png").string();
    // Both runs name this one output, so a single check at the end covers them.
    const std::string output = dir.File("tall.jpg").string();
    // The height of 65535 is within the large limit and 35 above what a JPEG holds, so only the
    // format can be the reason for the refusal.
    const TRunResult rendered = RunCli({"render", "-q", "-d", depth, "-o", output, "--large",
                                        "--width", "100", "--height", "65535"},
                                       dir.Path());
    WriteFile(dir.File("jobs.jsonl"),
              "{\"depth\": \"" + depth + "\", \"output\": \"" + output +
                  "\", \"large\": true, \"width\": 100, \"height\": 65535}\n");
    const TRunResult batch = RunCli({"batch", "-q", dir.File("jobs.jsonl").string()}, dir.Path());
    for (const TRunResult& run : {rendered, batch}) {
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("a JPEG file holds at most 65500 pixels a side, and the picture "
                               "would be 100 x 65535"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace
} // namespace dotforge::clitest
