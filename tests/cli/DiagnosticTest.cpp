// Settings that cannot give a viewable stereogram, engine errors and their causes, inputs named in
// messages, and saves that leave nothing behind however they end.

#include "CliRunner.h"
#include "picturefiles/PictureFiles.h"
#include "pixelbuffer/Bitmap.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dotforge::clitest {
namespace {

using testing::TTempFolder;
namespace fs = std::filesystem;

// One command line and its expected outcome. The test derives the rest from the status: a picture
// must exist after status 0 and must not after any other.
struct TDiagnosticCase {
    const char* name;
    std::vector<std::string> args; // after "render -d pyramid.png -o {dir}/out.png"
    int status;
    std::vector<std::string> messages; // each on stderr; none means stderr stays empty
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name with a failure, in
// place of the raw bytes of the struct.
void PrintTo(const TDiagnosticCase& c, std::ostream* os) {
    *os << c.name;
}

// Carries nothing but the parameter. Its cases are registered as Cases/Diagnostics, so the plain
// TESTs named Diagnostics below form a suite of their own and need no parameter.
class Diagnostics : public ::testing::TestWithParam<TDiagnosticCase> {};

TEST_P(Diagnostics, NameTheSettingsToChange) {
    const TDiagnosticCase& c = GetParam();
    TTempFolder dir;
    std::vector<std::string> args{"render", "-q",
                                  "-d",     SamplePath("pyramid.png").string(),
                                  "-o",     dir.File("out.png").string()};
    // The case's options come after the common ones, so a case with no options renders the pyramid
    // with the defaults.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TRunResult result = RunCli(args, dir.Path());
    EXPECT_EQ(result.status, c.status) << result.err;
    for (const std::string& message : c.messages)
        EXPECT_NE(result.err.find(message), std::string::npos) << message << "\n" << result.err;
    // With no messages the loop above checks nothing, so silence has to be tested here.
    if (c.messages.empty()) {
        EXPECT_EQ(result.err, "");
    }
    // Holds in both directions: a warning must not cost the user the picture, and an error must
    // not leave one behind.
    EXPECT_EQ(fs::exists(dir.File("out.png")), c.status == 0);
}

// The same sentence can come as a warning or, under --strict, as an error. Cases that start with
// one of these prefixes check which it was.
constexpr const char* kWarning = "dotforge-cli: warning: ";
constexpr const char* kError = "dotforge-cli: error: ";

INSTANTIATE_TEST_SUITE_P(
    Cases, Diagnostics,
    ::testing::Values(
        TDiagnosticCase{"Defaults", {}, 0, {}},
        TDiagnosticCase{
            "PatternWiderThanThePicture",
            {"--dpi", "500", "--width", "100"},
            0,
            {std::string(kWarning) + "the far plane repeats every 625 pixels", "--width"}},
        TDiagnosticCase{"StrictMakesItAnError",
                        {"--dpi", "500", "--width", "100", "--strict"},
                        1,
                        {std::string(kError) + "the far plane repeats every 625 pixels"}},
        TDiagnosticCase{"SeparationsOverflow",
                        {"--max-depth", "200000"},
                        0,
                        {std::string(kWarning) + "the depths reach too far", "--max-depth"}},
        TDiagnosticCase{"SeparationNextToTheEyes",
                        {"--dpi", "300", "--separation", "749"},
                        0,
                        {std::string(kWarning) + "the depths reach too far", "--separation"}},
        TDiagnosticCase{"NearPlaneInFront",
                        {"--separation", "1"},
                        0,
                        {std::string(kWarning) + "--min-depth -4.908 puts the near plane"}},
        TDiagnosticCase{"NearPlaneBehindTheViewer",
                        {"--min-depth", "-20"},
                        0,
                        {"behind the viewer's eyes (--observ-distance 14)"}},
        TDiagnosticCase{
            "FarPlaneInFront",
            {"--max-depth", "-3"},
            0,
            {std::string(kWarning) + "--max-depth -3 puts the far plane in front of the picture"}},
        TDiagnosticCase{"NearBeyondFar", {"--min-depth", "20"}, 0, {"inside out"}},
        TDiagnosticCase{
            "SeparationZero",
            {"--separation", "0"},
            1,
            {std::string(kError) + "Division by zero: --separation 0 leaves no pattern width"}},
        TDiagnosticCase{"SeparationOfTheEyes",
                        {"--separation", "180"},
                        1,
                        {"Floating point division by zero: --separation 180 is the eyes' 2.5 "
                         "inches"}},
        TDiagnosticCase{"FarPlaneAtThePicture",
                        {"--max-depth", "0.0001"},
                        1,
                        {"Division by zero: --max-depth 0.0001 with --observ-distance 14"}},
        TDiagnosticCase{"ViewerFarAway",
                        {"--observ-distance", "1000000", "--max-depth", "20"},
                        1,
                        {"Division by zero: --max-depth 20 with --observ-distance 1000000"}},
        TDiagnosticCase{"FarPlaneAtTheEyes",
                        {"--max-depth", "-14"},
                        1,
                        {"Floating point division by zero: --max-depth -14 with "
                         "--observ-distance 14 puts the far plane at the viewer's eyes"}},
        TDiagnosticCase{"DistanceBeyondNumbers",
                        {"--max-depth", "1e307"},
                        1,
                        {"Floating point overflow: --max-depth 1e+307 at --dpi 72"}},
        TDiagnosticCase{"TexturedWithoutTexture",
                        {"--kind", "textured"},
                        1,
                        {"MaskMap is empty: the textured kind tiles a texture; give one with -t"}},
        TDiagnosticCase{"ColouredDotWithoutPicture",
                        {"--kind", "colored-dot"},
                        1,
                        {"MaskMap is empty: colored-dot takes its colours from a picture"}},
        TDiagnosticCase{"ColourPictureOfAnotherSize",
                        {"--kind", "colored-dot", "-t", SamplePath("waves.png").string()},
                        1,
                        {"is 90 x 90, the depth picture 640 x 480"}},
        TDiagnosticCase{"TextureForRandomDotTextured",
                        {"--kind", "random-dot-textured", "-t", SamplePath("stone.png").string()},
                        2,
                        {"random-dot-textured makes its own texture; -t is not used"}},
        TDiagnosticCase{"TextureForFastRandomDot",
                        {"-t", SamplePath("stone.png").string()},
                        2,
                        {"fast-random-dot makes its own dots; -t is not used"}},
        TDiagnosticCase{"NarrowTextureIsANoteEvenWhenStrict",
                        {"--kind", "textured", "--dpi", "100", "-t",
                         SamplePath("stone.png").string(), "--strict"},
                        0,
                        {"dotforge-cli: note: the texture is 90 pixels wide", "--scale-texture"}},
        TDiagnosticCase{
            "ScaledTextureGetsNoNote",
            {"--kind", "textured", "-t", SamplePath("stone.png").string(), "--scale-texture"},
            0,
            {}}),
    [](const ::testing::TestParamInfo<TDiagnosticCase>& info) { return info.param.name; });

// The examples the README and scripts/run-sample show render without a word, not even a note.
TEST(Diagnostics, BundledExamplesRenderWithoutWarnings) {
    TTempFolder dir;
    const std::string out = dir.File("out.png").string();
    // The first entry spells out its type so that the list has one; the entries after it can then
    // be bare braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-d", SamplePath("pyramid.png").string()},
          {"--kind", "random-dot-textured", "--oversampling", "4", "-d",
           SamplePath("sphere.png").string()},
          {"--kind", "colored-dot", "--dot-intensity", "80", "-d",
           SamplePath("sphere.png").string(), "-t", SamplePath("sphere-colors.png").string()},
          {"--paper", "a4", "--dpi", "300", "--fit", "--guides", "-d",
           SamplePath("sphere.png").string()},
          {"--kind", "textured", "--oversampling", "4", "-d", SamplePath("torus.png").string(),
           "-t", SamplePath("stone.png").string()},
          {"--kind", "textured", "-d", SamplePath("torus.png").string(), "-t",
           SamplePath("waves.png").string()},
          {"--kind", "textured", "-d", SamplePath("torus.png").string(), "-t",
           SamplePath("mosaic.png").string()}}) {
        // Every example writes the same out.png over the one before, which is enough because only
        // the status and stderr are checked.
        std::vector<std::string> run{"render", "-q", "-o", out};
        run.insert(run.end(), args.begin(), args.end());
        const TRunResult result = RunCli(run, dir.Path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }
}

// geometry reports the problems as JSON on stdout and still exits with 0. The text is matched with
// its line break and indentation, so a change in the layout of the JSON breaks this test even when
// the data is the same.
TEST(Diagnostics, GeometryListsTheWarnings) {
    TTempFolder dir;
    const TRunResult wide = RunCli({"geometry", "--dpi", "500", "--width", "100"}, dir.Path());
    EXPECT_EQ(wide.status, 0) << wide.err;
    EXPECT_NE(wide.out.find("\"Warnings\": [\n    {\"Kind\": \"pattern-too-wide\", \"Severity\": "
                            "\"warning\", \"Message\": \"the far plane repeats every 625 pixels"),
              std::string::npos)
        << wide.out;
    const TRunResult plain = RunCli({"geometry"}, dir.Path());
    // Without problems the key stays, with an empty list, so a reader of the JSON can count on
    // finding it.
    EXPECT_NE(plain.out.find("\"Warnings\": []"), std::string::npos) << plain.out;
}

// The engine keeps the classic limit on the way to coloured-dot; the output still takes the
// depth picture's size.
TEST(Diagnostics, ColouredDotTakesALargeDepthPicture) {
    TTempFolder dir;
    // Nothing is painted, since only the size is checked. Both files are 1200 x 900 because
    // colored-dot refuses a colour picture whose size differs from the depth picture's.
    TBitmap picture(1200, 900, TPixelFormat::pf24bit);
    SavePngFile(picture, dir.File("depth.png"));
    SavePngFile(picture, dir.File("colours.png"));
    const TRunResult result =
        RunCli({"render", "--kind", "colored-dot", "-d", dir.File("depth.png").string(), "-t",
                dir.File("colours.png").string(), "-o", dir.File("out.png").string()},
               dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const TPicture out = LoadPictureFile(dir.File("out.png"));
    EXPECT_EQ(out.Width(), 1200);
    EXPECT_EQ(out.Height(), 900);
}

TEST(Diagnostics, JpegThatEndsEarlyRendersWithAWarning) {
    TTempFolder dir;
    TBitmap picture(256, 256, TPixelFormat::pf24bit);
    // The pattern gives the rows varied data, so the cut at half the bytes falls among them and
    // not in the header. Both coordinates stay below 256, so x ^ y fits a byte: x = 5, y = 3 gives
    // red 6.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.SetColor(x, y, TDibColor{static_cast<std::uint8_t>(x ^ y), 0, 0});
    SaveJpegFile(picture, dir.File("whole.jpg"), 90);
    const std::string bytes = ReadFile(dir.File("whole.jpg"));
    WriteFile(dir.File("cut.jpg"), bytes.substr(0, bytes.size() / 2));
    const TRunResult result =
        RunCli({"render", "-d", dir.File("cut.jpg").string(), "-o", dir.File("out.png").string()},
               dir.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    // There is no -q here, yet the warning must be the whole of stderr.
    EXPECT_EQ(result.err, "dotforge-cli: warning: " + dir.File("cut.jpg").string() +
                              " ends early; the missing rows are grey\n");
}

TEST(Help, IntoAFullDeviceFails) {
    TTempFolder dir;
    // RunCli cannot serve here, as it sends stdout to an ordinary file. Writes to /dev/full fail
    // as on a disk without space, so the help text cannot be delivered.
    const pid_t pid = [] {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // argv wants pointers to writable characters, which string literals are not, so the two
        // arguments are copied into strings first.
        std::string program = DOTFORGE_CLI;
        std::string help = "--help";
        char* argv[] = {program.data(), help.data(), nullptr};
        pid_t child = 0;
        posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }();
    // Has to come before waitpid, which takes 0 to mean any child in the caller's process group.
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // Being killed by a signal would not do: the program must notice the failed write and exit by
    // itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

// The help's claims about the DPI and the width, against what the program does.
TEST(Help, ClaimsHoldForTheDpiAndTheWidth) {
    TTempFolder dir;
    const TRunResult help = RunCli({"--help"}, dir.Path());
    // The help must still make these claims; if its wording changes, the checks of the behaviour
    // below need another look.
    EXPECT_NE(help.out.find("Written before the width and height"), std::string::npos);
    EXPECT_NE(help.out.find("cropped around its centre"), std::string::npos);
    // Halved against the initial 800 x 600, not against the --width given after it.
    const TRunResult dpi = RunCli({"geometry", "--dpi", "700", "--width", "300"}, dir.Path());
    EXPECT_NE(dpi.out.find("\"DPI\": 300,"), std::string::npos) << dpi.out;
    // A depth picture wider than the output: the output keeps the width asked for.
    const TRunResult cropped = RunCli(
        {"geometry", "-d", SamplePath("pyramid.png").string(), "--width", "300"}, dir.Path());
    EXPECT_NE(cropped.out.find("\"Width\": 300,"), std::string::npos) << cropped.out;
    // The pyramid is 640 pixels wide, so centring it in 300 gives (300 - 640) / 2 = -170: as many
    // columns are cut off on the left as on the right.
    EXPECT_NE(cropped.out.find("\"DepthOffsetX\": -170,"), std::string::npos) << cropped.out;
}

// A render that is still saving when the signal comes.
pid_t StartLargeRender(const fs::path& dir) {
    // The 100 million pixels make the save last long enough to be caught under way. StartCli is
    // not used, since with `dir` as its scratch folder its capture files would appear in the
    // listings the caller compares. The caller must wait for the process.
    std::vector<std::string> all{DOTFORGE_CLI, "render",
                                 "-q",         "--large",
                                 "--width",    "10000",
                                 "--height",   "10000",
                                 "-d",         SamplePath("pyramid.png").string(),
                                 "-o",         (dir / "big.bmp").string()};
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return pid;
}

// The parameter is the number of the signal to send.
class SignalDuringSave : public ::testing::TestWithParam<int> {};

TEST_P(SignalDuringSave, RemovesTheTemporaryFile) {
    TTempFolder dir;
    // Another program's leftover, days old: not ours to remove.
    WriteFile(dir.File(".dotforge-123.tmp"), "someone else's");
    fs::last_write_time(dir.File(".dotforge-123.tmp"),
                        fs::file_time_type::clock::now() - std::chrono::hours(72));
    // Taken after the leftover is written, so that file neither counts as the start of a save nor
    // may be missing at the end.
    const auto before = Listing(dir.Path());
    const pid_t pid = StartLargeRender(dir.Path());
    // Guards the kill below: with a pid of 0 it would signal the whole process group, this test
    // included.
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(400);
    bool saving = false;
    // Looks every 2 ms for a new name beginning with ".dotforge-", the sign that the save has
    // started. rfind with position 0 is a plain test of the prefix. The deadline keeps a render
    // that never gets there from hanging the test.
    while (!saving && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (const fs::path& name : Listing(dir.Path()))
            saving =
                saving || (before.count(name) == 0 && name.string().rfind(".dotforge-", 0) == 0);
    }
    ::kill(pid, GetParam());
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked only after the child has been signalled and waited for, so that a failure here
    // leaves no render running.
    ASSERT_TRUE(saving) << "the save never started";
    // The program must die of the signal itself, not exit with a status of its own, so that
    // whoever started it can tell it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    // One comparison covers three things: the program's temporary file is gone, the other
    // program's is still there, and no unfinished big.bmp has appeared.
    EXPECT_EQ(Listing(dir.Path()), before) << "the temporary file was left behind";
}

// These are signals a program can catch in order to tidy up; SIGKILL could not be tested this way.
INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSave, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// The program ignores SIGXFSZ: at the file-size limit the write fails with its reason and the
// save is abandoned as any failed save is.
TEST(Output, FileSizeLimitFailsWithItsReasonAndLeavesNothing) {
    TTempFolder dir;
    // Written before the limit is set. The earlier picture must survive, which means the output is
    // not touched until the new file is complete.
    WriteFile(dir.File("big.bmp"), "an earlier picture");
    const auto before = Listing(dir.Path());
    const TRunResult result =
        RunCliWithFileSizeLimit({"render", "-q", "-d", SamplePath("pyramid.png").string(), "-o",
                                 dir.File("big.bmp").string()},
                                dir.Path(), 50000);
    // RunCli gives -1 for a program killed by a signal, so 1 also shows that SIGXFSZ did not end
    // it.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
    EXPECT_EQ(Listing(dir.Path()), before);
    EXPECT_EQ(ReadFile(dir.File("big.bmp")), "an earlier picture");
}

TEST(Output, DanglingLinkCreatesTheFileItPointsTo) {
    TTempFolder dir;
    fs::create_directory(dir.File("real"));
    // A relative target is resolved from the folder of the link, not from the working directory.
    // The folder real exists but the picture in it does not, so the link dangles.
    fs::create_symlink("real/picture.png", dir.File("link.png"));
    const TRunResult result = RunCli(
        {"render", "-d", SamplePath("pyramid.png").string(), "-o", dir.File("link.png").string()},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    // Moving the finished file onto the link's own name would have replaced the link, so it must
    // still be one.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.png")));
    EXPECT_TRUE(fs::is_regular_file(dir.File("real/picture.png")));
}

TEST(Output, LoopOfLinksIsRefusedNotReplaced) {
    TTempFolder dir;
    // The two links point at each other, so following either never reaches a file and the system
    // gives up with the error expected below.
    fs::create_symlink("loop2.png", dir.File("loop1.png"));
    fs::create_symlink("loop1.png", dir.File("loop2.png"));
    const auto before = Listing(dir.Path());
    const TRunResult result = RunCli(
        {"render", "-d", SamplePath("pyramid.png").string(), "-o", dir.File("loop1.png").string()},
        dir.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("loop1.png (Too many levels of symbolic links)"), std::string::npos)
        << result.err;
    // Listing compares names only and would not notice a link replaced by a picture. is_symlink
    // looks at the link itself, so the loop does not trouble it.
    EXPECT_TRUE(fs::is_symlink(dir.File("loop1.png")));
    EXPECT_TRUE(fs::is_symlink(dir.File("loop2.png")));
    EXPECT_EQ(Listing(dir.Path()), before);
}

} // namespace
} // namespace dotforge::clitest
