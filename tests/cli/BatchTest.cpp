// Batch runs: each good line makes what render makes, each bad line fails alone with its line
// number, and existing files, shards and shared outputs are handled before any job runs.

#include "CliRunner.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::TTempFolder;

namespace fs = std::filesystem;

std::string Sample(const std::string& name) {
    return SamplePath(name).string();
}

// A line rendering the pyramid with this seed into `output`.
std::string PyramidJob(const fs::path& output, int seed) {
    // The paths go into the JSON text unescaped, so a folder name holding a quote or a backslash
    // would break the line. The seed is a bare number: seed 7 ends the line with "seed": 7}.
    return R"({"depth": ")" + Sample("pyramid.png") + R"(", "output": ")" + output.string() +
           R"(", "seed": )" + std::to_string(seed) + "}";
}

// Entry i becomes line i + 1 of jobs.jsonl, which is how the tests know what line numbers to look
// for. A second call in the same folder replaces the manifest.
fs::path WriteManifest(const TTempFolder& dir, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    WriteFile(dir.File("jobs.jsonl"), text);
    return dir.File("jobs.jsonl");
}

// Needs WriteManifest first, since it names the same jobs.jsonl. The folder is also RunCli's
// scratch, but the capture files are gone again when this returns, so listings taken before and
// after a run can be compared.
TRunResult RunBatch(const TTempFolder& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"batch", dir.File("jobs.jsonl").string(), "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args, dir.Path());
}

struct TBadLine {
    std::string line; // {samples} is the samples folder
    std::string message;
};

TEST(Batch, GoodLinesMakeWhatRenderMakesAndBadLinesFailAlone) {
    TTempFolder dir;
    const std::string pyramid = Sample("pyramid.png");
    // The cases fail at different stages: parsing, the shape of the JSON, its keys and value
    // types, the conversion of a value, a missing input and a picture that does not exist.
    const std::vector<TBadLine> bad{
        {"not json", "not JSON (column 2)"},
        {"[1, 2]", "not a JSON object but an array"},
        {R"({"depth": ")" + pyramid + R"(", "output": "x1.png", "colour": 3})",
         "unknown key \"colour\""},
        {R"({"depth": ")" + pyramid + R"(", "output": "x2.png", "seed": [1]})",
         "\"seed\" cannot be an array"},
        {R"({"depth": ")" + pyramid + R"(", "output": "x3.png", "seed": "x"})",
         "--seed: 'x' is not a whole number"},
        {R"({"depth": ")" + pyramid + R"(", "output": "x4.png", "kind": true})",
         "\"kind\" wants a value, not true or false"},
        {R"({"output": "x5.png"})", "-d DEPTH, --model FILE or --text WORDS is required"},
        {R"({"depth": "no-such.png", "output": "x6.png"})", "no-such.png"},
    };
    std::vector<std::string> lines{PyramidJob(dir.File("a.png"), 7), ""};
    for (const TBadLine& c : bad)
        lines.push_back(c.line);
    lines.push_back(PyramidJob(dir.File("b.png"), 8));
    WriteManifest(dir, lines);

    const TRunResult batch = RunBatch(dir, {"--jobs", "2"});
    EXPECT_EQ(batch.status, 1) << batch.err;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const std::string expected = "line " + std::to_string(i + 3) + ": ";
        EXPECT_NE(batch.err.find(expected), std::string::npos) << expected << '\n' << batch.err;
        // Searching from the line's own prefix keeps a message printed earlier for another line
        // from passing for this one. If the prefix is missing, `at` is npos and the search below
        // fails too.
        const std::size_t at = batch.err.find(expected);
        EXPECT_NE(batch.err.find(bad[i].message, at), std::string::npos) << bad[i].message << '\n'
                                                                         << batch.err;
    }
    for (const char* output : {"x1.png", "x2.png", "x3.png", "x4.png", "x5.png", "x6.png"})
        EXPECT_FALSE(fs::exists(dir.File(output))) << output;

    // The pictures must match byte for byte. Both rounds write ref.png, the second over the first,
    // so the comparison has to stay inside the loop.
    for (const auto& [name, seed] : {std::pair{"a.png", 7}, std::pair{"b.png", 8}}) {
        const TRunResult render = RunCli({"render", "-q", "-d", pyramid, "--seed",
                                          std::to_string(seed), "-o", dir.File("ref.png").string()},
                                         dir.Path());
        ASSERT_EQ(render.status, 0) << render.err;
        EXPECT_EQ(ReadFile(dir.File(name)), ReadFile(dir.File("ref.png"))) << name;
    }
}

TEST(Batch, KeepsExistingOutputsUnlessForced) {
    TTempFolder dir;
    // Not a PNG at all: the skip depends on the name existing, not on what the file holds.
    WriteFile(dir.File("a.png"), "an earlier picture");
    WriteManifest(dir, {PyramidJob(dir.File("a.png"), 1), PyramidJob(dir.File("b.png"), 2)});

    const TRunResult kept = RunBatch(dir);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(kept.err.find("1 done, 1 skipped"), std::string::npos) << kept.err;
    EXPECT_EQ(ReadFile(dir.File("a.png")), "an earlier picture");
    EXPECT_TRUE(fs::exists(dir.File("b.png")));

    // Both outputs exist by now, so without --force this run would have nothing to do.
    const TRunResult forced = RunBatch(dir, {"--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(ReadFile(dir.File("a.png")), "an earlier picture");
}

// A manifest names the folders it writes into; render does not make them. Folders made for jobs
// that all failed go again.
TEST(Batch, MakesTheFoldersOfItsOutputs) {
    TTempFolder dir;
    WriteManifest(
        dir,
        {PyramidJob(dir.File("out/p1.png"), 1), PyramidJob(dir.File("out/deeper/p2.png"), 2),
         R"({"depth": "no-such.png", "output": ")" + dir.File("failed/p3.png").string() + R"("})"});
    const TRunResult batch = RunBatch(dir);
    EXPECT_EQ(batch.status, 1) << batch.err;
    // The failed job does not stop the others, and one failure among three lines is enough for
    // status 1.
    EXPECT_NE(batch.err.find("2 done, 0 skipped (output exists), 1 failed"), std::string::npos)
        << batch.err;
    EXPECT_TRUE(fs::is_regular_file(dir.File("out/p1.png")));
    EXPECT_TRUE(fs::is_regular_file(dir.File("out/deeper/p2.png")));
    EXPECT_FALSE(fs::exists(dir.File("failed")));

    const TRunResult render = RunCli(
        {"render", "-q", "-d", Sample("pyramid.png"), "-o", dir.File("missing/p.png").string()},
        dir.Path());
    EXPECT_EQ(render.status, 1);
    EXPECT_FALSE(fs::exists(dir.File("missing")));
}

// The system cuts a name at its NUL: "victim.txt\0.png" would pass as a PNG name and replace
// victim.txt.
TEST(Batch, RefusesNamesHoldingANul) {
    TTempFolder dir;
    fs::create_directory(dir.File("nul"));
    WriteFile(dir.File("nul/victim.txt"), "keep me");
    const std::string pyramid = Sample("pyramid.png");
    WriteManifest(dir, {R"({"depth": ")" + pyramid + R"(", "output": ")" + dir.Path().string() +
                            R"(/nul/victim.txt\u0000.png"})",
                        R"({"depth": ")" + pyramid + R"(", "output": "nul\u0000x.png"})",
                        R"({"depth": ")" + pyramid + R"(\u0000x.png", "output": "a.png"})",
                        R"({"depth": ")" + pyramid +
                            R"(", "texture": "t\u0000.png", )"
                            R"("kind": "textured", "output": "b.png"})",
                        R"({"model": "m\u0000.stl", "output": "c.png"})"});
    const auto before = Listing(dir.Path());

    // victim.txt exists, and a line skipped for that reason would show nothing about the NUL, so
    // --force rules the skip out.
    const TRunResult batch = RunBatch(dir, {"--force"});
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_NE(batch.err.find("0 done, 0 skipped (output exists), 5 failed"), std::string::npos)
        << batch.err;
    // The failure is cut out up to its line end, so the words must stand in the message of that
    // very line. If a line has no failure, `at` is npos and substr throws, which fails the test as
    // well.
    for (int line = 1; line <= 5; ++line) {
        const std::size_t at = batch.err.find("  line " + std::to_string(line) + ": ");
        const std::string failure = batch.err.substr(at, batch.err.find('\n', at) - at);
        EXPECT_NE(failure.find("holds a NUL character"), std::string::npos) << batch.err;
    }
    EXPECT_EQ(ReadFile(dir.File("nul/victim.txt")), "keep me");
    EXPECT_EQ(Listing(dir.Path()), before);
    // Listing does not go into subfolders, so nul needs a look of its own.
    EXPECT_EQ(Listing(dir.File("nul")), std::set<fs::path>{"victim.txt"});
}

TEST(Batch, ShardsTogetherRunEveryLineOnce) {
    TTempFolder dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(PyramidJob(dir.File("out" + std::to_string(i + 1) + ".png"), i));
    WriteManifest(dir, lines);

    for (int shard = 0; shard < 3; ++shard) {
        const TRunResult run = RunBatch(dir, {"--shard", std::to_string(shard) + "/3"});
        EXPECT_EQ(run.status, 0) << run.err;
        // Lines are counted from 1: shard 0 of 3 takes line 3, shard 1 lines 1 and 4.
        const int own = shard == 0 ? 1 : 2;
        // The outputs of earlier shards already exist here, so a line taken twice would show up as
        // skipped.
        EXPECT_NE(run.err.find(std::to_string(own) + " done, 0 skipped"), std::string::npos)
            << run.err;
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(fs::exists(dir.File("out" + std::to_string(i) + ".png")));
}

// A job's warnings carry its line, as its failures do, and come whole between the other jobs'.
TEST(Batch, JobWarningsCarryTheirLine) {
    TTempFolder dir;
    const std::string whole = dir.File("whole.jpg").string();
    ASSERT_EQ(RunCli({"render", "-q", "-d", Sample("pyramid.png"), "-o", whole}, dir.Path()).status,
              0);
    const std::string bytes = ReadFile(whole);
    const std::string cut = dir.File("cut.jpg").string();
    // The first half keeps the start of the file, so it is still read as a JPEG and runs out
    // partway through the picture.
    WriteFile(cut, bytes.substr(0, bytes.size() / 2));
    WriteManifest(dir,
                  {PyramidJob(dir.File("a.png"), 1), R"({"depth": ")" + cut + R"(", "output": ")" +
                                                         dir.File("b.png").string() + R"("})"});

    const TRunResult run = RunBatch(dir, {"--jobs", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "line 2: dotforge-cli: warning: " + cut +
                           " ends early; the missing rows are grey\n"
                           "dotforge-cli: 2 done, 0 skipped (output exists), 0 failed\n");
}

// Under strict, each problem of a job is a failure line of its own, all with the job's line.
TEST(Batch, StrictProblemsEachCarryTheirLine) {
    TTempFolder dir;
    // One job with two problems: the near plane at -6, and a width of 50 that is less than the 90
    // pixels of one repeat.
    WriteManifest(dir, {R"({"depth": ")" + Sample("pyramid.png") + R"(", "output": ")" +
                        dir.File("a.png").string() +
                        R"(", "min-depth": -6, "width": 50, "strict": true})"});
    const TRunResult run = RunBatch(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("  line 1: --min-depth -6 puts the near plane"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("  line 1: the far plane repeats every 90 pixels"), std::string::npos)
        << run.err;
    // A single strict render labels its failure "error"; in a batch the line number stands in its
    // place.
    EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("a.png")));
}

TEST(Batch, RefusesTwoLinesWritingOneFileBeforeAnyJob) {
    TTempFolder dir;
    // sub must exist, or the system could not follow sub/../a.png to a.png.
    fs::create_directory(dir.File("sub"));
    WriteManifest(dir, {PyramidJob(dir.File("a.png"), 1), PyramidJob(dir.File("b.png"), 2),
                        PyramidJob(dir.File("sub") / ".." / "a.png", 3)});
    const std::set<fs::path> before = Listing(dir.Path());

    const TRunResult run = RunBatch(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("lines 1 and 3 both write"), std::string::npos) << run.err;
    EXPECT_EQ(Listing(dir.Path()), before);
}

struct TUsageCase {
    std::vector<std::string> args; // {jobs} is a readable manifest
    int status;
    std::string message;
};

TEST(Batch, CommandLineErrorsStopBeforeAnyJob) {
    TTempFolder dir;
    WriteManifest(dir, {PyramidJob(dir.File("a.png"), 1)});
    const std::string jobs = dir.File("jobs.jsonl").string();
    // Status 2 means the command line is wrong in itself, status 1 that the manifest cannot be
    // read, be it missing or a folder. Shards count from 0, so 3/3 is just out of range.
    const std::vector<TUsageCase> cases{
        {{"batch", jobs, "--shard", "3/3"}, 2, "I must be between 0 and N-1"},
        {{"batch", jobs, "--shard", "0/0"}, 2, "N must be at least 1"},
        {{"batch", jobs, "--shard", "two"}, 2, "is not I/N"},
        {{"batch", jobs, "--jobs", "0"}, 2, "--jobs: '0' is not from 1 to 1024"},
        // CLI11's own conversion said "Value abc not in range 1 to 1024".
        {{"batch", jobs, "--jobs", "abc"}, 2, "--jobs: 'abc' is not a whole number"},
        {{"--dpi", "100", "batch", jobs}, 2, "batch takes its settings from the manifest"},
        {{"batch", dir.File("missing.jsonl").string()}, 1, "cannot read the manifest"},
        {{"batch", dir.Path().string()}, 1, "cannot read the manifest"},
    };
    for (const TUsageCase& c : cases) {
        const TRunResult run = RunCli(c.args, dir.Path());
        EXPECT_EQ(run.status, c.status) << c.message << '\n' << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The manifest itself is good, so a case that got as far as its job would have left a.png.
    EXPECT_FALSE(fs::exists(dir.File("a.png")));
}

} // namespace
} // namespace dotforge::clitest
