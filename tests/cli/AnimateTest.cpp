// dotforge-cli animate: frame k of a lossless WebP is what render gives for that frame's depth
// picture with seed S + k (or S with --steady); every format plays with all its frames; bad
// input and Ctrl+C leave nothing behind.

#include "CliRunner.h"
#include "DecodedAnimation.h"
#include "picturefiles/PictureFiles.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace dotforge::clitest {
namespace {

namespace fs = std::filesystem;
using testing::TTempFolder;

// The first list is taken by value, so the caller's copy stays as it was. The arguments of b come
// last.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Sample(const std::string& name) {
    return SamplePath(name).string();
}

// The settings go unchanged to both animate and render. The steady flag is kept apart because
// animate alone is given --steady; for render it only decides which seed is passed.
struct TExactCase {
    const char* name;
    std::vector<std::string> settings;
    bool steady;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// reports instead of the struct's raw bytes.
void PrintTo(const TExactCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimateExact : public ::testing::TestWithParam<TExactCase> {};

// Makes three depth pictures, animates them in one run, then renders each by itself. Every render
// is compared twice: with the frame decoded from the animation and with the picture left in the
// frames folder.
TEST_P(AnimateExact, FrameKIsTheRenderOfItsDepthWithItsSeed) {
    const TExactCase& c = GetParam();
    TTempFolder dir;
    // Frames 0, 1 and 2 get the seeds 4294967294, 4294967295 and 0.
    constexpr std::uint32_t kSeed = 4294967294u; // the seeds wrap past the top
    // The yaw is 0, 40 and 80 degrees, so the model is seen from a different side in each picture
    // and a frame made from the wrong one can be noticed. The names d000.png to d002.png are what
    // the pattern d%03d.png picks up.
    for (int k = 0; k < 3; ++k) {
        const TRunResult depth =
            RunCli({"depth", "--model", Sample("trefoil.obj"), "--yaw", std::to_string(40 * k),
                    "--pitch", "30", "-o", dir.File("d00" + std::to_string(k) + ".png").string()},
                   dir.Path());
        ASSERT_EQ(depth.status, 0) << depth.err;
    }
    std::vector<std::string> animate =
        Join({"animate", "-d", dir.File("d%03d.png").string(), "-o", dir.File("a.webp").string(),
              "--seed", std::to_string(kSeed), "--frames-dir", dir.File("frames").string()},
             c.settings);
    if (c.steady) animate.push_back("--steady");
    const TRunResult made = RunCli(animate, dir.Path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<TBitmap> frames = testing::DecodedWebpFrames(dir.File("a.webp"));
    // An assertion that ends the test, because frames[k] below would read past the end of a
    // shorter list.
    ASSERT_EQ(frames.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Unsigned arithmetic wraps modulo 2^32, which gives the seed 0 for the last frame without
        // overflow.
        const std::uint32_t seed = c.steady ? kSeed : kSeed + static_cast<std::uint32_t>(k);
        // Gives three digits as long as k is below 10, matching both d%03d.png and the
        // frameNNN.png names in the folder.
        const std::string number = "00" + std::to_string(k);
        // Each pass overwrites r.png, so the picture is loaded and compared before the next
        // render.
        const TRunResult render =
            RunCli(Join({"render", "-d", dir.File("d" + number + ".png").string(), "-o",
                         dir.File("r.png").string(), "--seed", std::to_string(seed)},
                        c.settings),
                   dir.Path());
        ASSERT_EQ(render.status, 0) << render.err;
        const TPicture expected = LoadPictureFile(dir.File("r.png"));
        EXPECT_TRUE(testing::SamePixels(*expected.Bitmap(), frames[k])) << "frame " << k;
        EXPECT_TRUE(testing::SamePixels(
            expected, LoadPictureFile(dir.File("frames") / ("frame" + number + ".png"))))
            << "frame " << k << " in the folder";
    }
}

// The lambda turns the case's name into the last part of the test's name, so names must be unique
// and made of letters, digits and underscores. The textured case also sets a size, oversampling
// and guides, to show that such settings reach the frames as they reach a single render.
INSTANTIATE_TEST_SUITE_P(
    Settings, AnimateExact,
    ::testing::Values(TExactCase{"dots", {}, false}, TExactCase{"steady_dots", {}, true},
                      TExactCase{"textured_with_guides",
                                 {"--kind", "textured", "-t", Sample("stone.png"), "--oversampling",
                                  "4", "--guides", "top", "--width", "300", "--height", "200"},
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// With --turn 0 both frames show the model at yaw 25 and differ in their seed alone: 9 for the
// first, 10 for the second.
TEST(AnimateTurntable, WithoutTurningEachFrameIsTheRenderOfTheModel) {
    TTempFolder dir;
    const std::vector<std::string> size{"--width", "320", "--height", "240"};
    const TRunResult made =
        RunCli(Join({"animate", "--model", Sample("trefoil.obj"), "--frames", "2", "--turn", "0",
                     "--yaw", "25", "--seed", "9", "-o", dir.File("a.webp").string()},
                    size),
               dir.Path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<TBitmap> frames = testing::DecodedWebpFrames(dir.File("a.webp"));
    ASSERT_EQ(frames.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const TRunResult render =
            RunCli(Join({"render", "--model", Sample("trefoil.obj"), "--yaw", "25", "--seed",
                         std::to_string(9 + k), "-o", dir.File("r.png").string()},
                        size),
                   dir.Path());
        ASSERT_EQ(render.status, 0) << render.err;
        EXPECT_TRUE(testing::SamePixels(*LoadPictureFile(dir.File("r.png")).Bitmap(), frames[k]))
            << "frame " << k;
    }
}

// Coloured dots take the colour picture's size, so a turning model's frames are made at that size
// and each is the render of the model with the same colour picture.
TEST(AnimateTurntable, ColouredDotsFromAModelTakeTheColourPicturesSize) {
    TTempFolder dir;
    const std::vector<std::string> kind{"--kind", "colored-dot", "-t",
                                        SamplePath("sphere-colors.png").string()}; // 640 x 480
    // Neither this command nor the render below is given --width or --height, so the size is left
    // to the program. With a single frame, the seed 3 is used as it stands.
    const TRunResult made = RunCli(Join({"animate", "--model", Sample("trefoil.obj"), "--frames",
                                         "1", "--seed", "3", "-o", dir.File("a.webp").string()},
                                        kind),
                                   dir.Path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<TBitmap> frames = testing::DecodedWebpFrames(dir.File("a.webp"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Width(), 640);
    EXPECT_EQ(frames[0].Height(), 480);
    const TRunResult render = RunCli(Join({"render", "--model", Sample("trefoil.obj"), "--seed",
                                           "3", "-o", dir.File("r.png").string()},
                                          kind),
                                     dir.Path());
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(testing::SamePixels(*LoadPictureFile(dir.File("r.png")).Bitmap(), frames[0]));
}

// The first line a tool prints that contains `key`, or empty when the tool is not installed.
std::string ToolLine(const std::string& command, const std::string& key) {
    // The command runs through a shell with its error output dropped, so a shell's complaint about
    // a missing tool is not taken for a line of the tool's output.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return {};
    // A line longer than 511 characters arrives in pieces, and the key must lie within one piece
    // to be found.
    char line[512];
    std::string found;
    // Reads on to the end after a match, so the tool does not write into a closed pipe. An empty
    // key is found in any line, so it selects the first one printed.
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        if (found.empty() && std::string(line).find(key) != std::string::npos) found = line;
    pclose(pipe);
    return found;
}

// The probe's first word must be the tool's name, since the test cuts it off at the first space to
// ask whether the tool is there. The key picks one line of the output, and the expected text must
// appear within that line.
struct TPlayCase {
    const char* extension;
    std::string probe; // {} stands for the file
    std::string key;
    std::string expected;
};

class AnimatePlays : public ::testing::TestWithParam<TPlayCase> {};

TEST_P(AnimatePlays, AsTheCommonToolsReadIt) {
    const TPlayCase& c = GetParam();
    TTempFolder dir;
    const fs::path out = dir.File(std::string("turn.") + c.extension);
    // Both sides are odd, which matters for mp4: yuv420p keeps its colour at half the width and
    // height, so 161 x 121 does not divide evenly.
    const TRunResult made = RunCli({"animate", "--text", "3D", "--frames", "5", "--width", "161",
                                    "--height", "121", "--fps", "25", "-o", out.string()},
                                   dir.Path());
    ASSERT_EQ(made.status, 0) << made.err;
    std::string command = c.probe;
    // Every probe must contain {}: otherwise find returns npos and replace throws
    // std::out_of_range.
    command.replace(command.find("{}"), 2, out.string());
    const std::string line = ToolLine(command, c.key);
    // An empty line has two possible causes, a missing tool or a tool that could not read the
    // file. The second call tells them apart: "ffprobe -v error ..." becomes "ffprobe -version",
    // and silence there means not installed. A tool that answers leads on to the check below,
    // which then fails on the empty line.
    if (line.empty() && ToolLine(command.substr(0, command.find(' ')) + " -version", "") == "")
        GTEST_SKIP() << "the tool is not installed";
    EXPECT_NE(line.find(c.expected), std::string::npos) << command << ": " << line;
}

// With -count_frames ffprobe decodes the stream and counts, rather than relying on a number stored
// in the file. Its csv rows begin with the section's name, so "stream" finds the row and
// "stream,5" ties the count to it.
INSTANTIATE_TEST_SUITE_P(
    Formats, AnimatePlays,
    ::testing::Values(
        TPlayCase{"webp", "webpmux -info {}", "Number of frames", "5"},
        TPlayCase{"gif",
                  "ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv {}",
                  "stream", "stream,5"},
        TPlayCase{"mp4",
                  "ffprobe -v error -count_frames -show_entries "
                  "stream=codec_name,pix_fmt,nb_read_frames -of csv {}",
                  "stream", "stream,h264,yuv420p,5"}),
    [](const auto& info) { return std::string(info.param.extension); });

// The message need only appear somewhere in the error output. Both it and the arguments may
// contain {dir}, as the folder's path is not known until the test runs.
struct TBadCase {
    const char* name;
    std::vector<std::string> args; // {dir} stands for the folder
    int status;
    std::string message;
};

void PrintTo(const TBadCase& c, std::ostream* os) {
    *os << c.name;
}

// {dir} stands for the folder.
std::string InFolder(std::string text, const fs::path& dir) {
    // Replaces the first {dir} alone, so a text can use it once; 5 is its length. A text without
    // it comes back unchanged.
    if (const std::size_t at = text.find("{dir}"); at != std::string::npos)
        text.replace(at, 5, dir.string());
    return text;
}

class AnimateBadInput : public ::testing::TestWithParam<TBadCase> {};

// Fills one folder with inputs and earlier results, runs the case, then requires the exit status,
// the message and an untouched folder. The same files are laid out for every case, so a case can
// use whichever it needs.
TEST_P(AnimateBadInput, FailsClearlyAndWritesNothing) {
    const TBadCase& c = GetParam();
    TTempFolder dir;
    fs::copy_file(SamplePath("sphere.png"), dir.File("d000.png"));
    // This picture is 90 x 90 pixels, unlike d000.png, so the two cannot be frames of one
    // animation.
    fs::copy_file(SamplePath("mosaic.png"), dir.File("d001.png"));
    fs::copy_file(SamplePath("pawn.stl"), dir.File("pawn.stl"));
    WriteFile(dir.File("broken.gif"), "GIF89a but not really");
    // Signature and screen only: 16 x 16, and 20000 x 20000 with nothing else.
    WriteFile(dir.File("header.gif"), std::string("GIF89a\x10\0\x10\0\0\0\0", 13));
    // GIF stores each side in two bytes, low byte first: 20 4e is 0x4E20, or 20000. The length 13
    // is spelled out because a string built from the bare literal would stop at the first zero
    // byte.
    WriteFile(dir.File("huge.gif"), std::string("GIF89a\x20\x4e\x20\x4e\0\0\0", 13));
    // An earlier result under the output's name: a failing run must leave it with its old content.
    WriteFile(dir.File("out.webp"), "old");
    // A frames folder where a frame's name is taken by a folder.
    fs::create_directories(dir.File("taken/frame001.png"));
    // The clash comes at frame 1, after a frame whose name belongs to a plain file. Keeping
    // "earlier" therefore requires that frame 0 is not put in place before the run knows that
    // frame 1 can be.
    WriteFile(dir.File("taken/frame000.png"), "earlier");
    // Taken after all the inputs are written and before the run, so any new, missing or renamed
    // entry shows up as a difference.
    const std::set<fs::path> before = Listing(dir.Path());
    std::vector<std::string> args{"animate"};
    for (const std::string& arg : c.args)
        args.push_back(InFolder(arg, dir.Path()));
    const std::string message = InFolder(c.message, dir.Path());
    const TRunResult result = RunCli(args, dir.Path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    // Names alone are compared here, so contents that could be overwritten are read back
    // separately below.
    EXPECT_EQ(Listing(dir.Path()), before);
    EXPECT_EQ(ReadFile(dir.File("out.webp")), "old");
    // Listing does not go into subfolders, so this folder needs a check of its own.
    EXPECT_EQ(Listing(dir.File("taken")), (std::set<fs::path>{"frame000.png", "frame001.png"}));
    EXPECT_EQ(ReadFile(dir.File("taken/frame000.png")), "earlier");
}

// Status 2 goes with arguments that are refused as given, such as an unknown extension or options
// that do not fit together; status 1 with runs that fail on the files, such as unreadable input or
// a missing output folder. The counts 0 and 10001 sit just outside the accepted range of 1 to
// 10000. In frames_folder_made_for_a_failed_run the folders new and new/frames do not exist
// beforehand, so the run must remove them if it makes them.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimateBadInput,
    ::testing::Values(
        TBadCase{"pattern_matching_no_file",
                 {"-d", "{dir}/none%03d.png", "-o", "{dir}/out.webp"},
                 1,
                 "no depth picture matches"},
        TBadCase{"frames_of_different_sizes",
                 {"-d", "{dir}/d%03d.png", "-o", "{dir}/out.webp", "--frames-dir", "{dir}"},
                 1,
                 "frame 1 ({dir}/d001.png) is 90 x 90 pixels, but frame 0"},
        TBadCase{"unreadable_animated_input",
                 {"-d", "{dir}/broken.gif", "-o", "{dir}/out.webp"},
                 1,
                 "broken.gif"},
        TBadCase{"gif_of_a_header_only",
                 {"-d", "{dir}/header.gif", "-o", "{dir}/out.webp"},
                 1,
                 "cannot read depth map {dir}/header.gif: it ends early"},
        TBadCase{"gif_screen_beyond_the_picture_limits",
                 {"-d", "{dir}/huge.gif", "-o", "{dir}/out.webp"},
                 1,
                 "{dir}/huge.gif: it declares a picture of 20000 x 20000 pixels, more than"},
        TBadCase{"frame_name_taken_by_a_folder",
                 {"--model", "{dir}/pawn.stl", "--frames", "2", "--width", "80", "--height", "60",
                  "-o", "{dir}/out.webp", "--frames-dir", "{dir}/taken"},
                 1,
                 "{dir}/taken/frame001.png: it is there already and is not a file"},
        TBadCase{"frames_folder_is_the_animation_file",
                 {"-d", "{dir}/d000.png", "-o", "{dir}/out.webp", "--frames-dir", "{dir}/out.webp"},
                 2,
                 "--frames-dir names the animation file itself"},
        TBadCase{"animated_picture_among_others",
                 {"-d", "{dir}/broken.gif", "-d", "{dir}/broken.gif", "-o", "{dir}/out.webp"},
                 2,
                 "broken.gif: an animated picture gives all the frames, and comes alone"},
        TBadCase{"unknown_extension",
                 {"-d", "{dir}/d000.png", "-o", "{dir}/out.png"},
                 2,
                 "must end in .webp, .gif or .mp4"},
        TBadCase{"no_frames",
                 {"--model", "pawn.stl", "--frames", "0", "-o", "{dir}/out.webp"},
                 2,
                 "--frames: '0' is not from 1 to 10000"},
        TBadCase{"texture_for_random_dots",
                 {"-d", "{dir}/d000.png", "-t", "{dir}/d001.png", "-o", "{dir}/out.webp"},
                 2,
                 "fast-random-dot makes its own dots; -t is not used"},
        TBadCase{
            "frames_folder_made_for_a_failed_run",
            {"-d", "{dir}/d%03d.png", "-o", "{dir}/out.webp", "--frames-dir", "{dir}/new/frames"},
            1,
            "frame 1 ({dir}/d001.png) is 90 x 90 pixels, but frame 0"},
        TBadCase{"output_folder_missing",
                 {"--model", "{dir}/pawn.stl", "-o", "{dir}/missing/out.gif"},
                 1,
                 "{dir}/missing/out.gif"},
        TBadCase{"absurd_frame_count",
                 {"--model", "pawn.stl", "--frames", "10001", "-o", "{dir}/out.webp"},
                 2,
                 "--frames: '10001' is not from 1 to 10000"},
        TBadCase{"quality_for_gif",
                 {"-d", "{dir}/d000.png", "--quality", "50", "-o", "{dir}/out.gif"},
                 2,
                 "--quality applies to .webp and .mp4"},
        TBadCase{"frame_count_for_pictures",
                 {"-d", "{dir}/d000.png", "--frames", "3", "-o", "{dir}/out.webp"},
                 2,
                 "--frames and --turn apply to --model and --text"},
        TBadCase{"no_depth_source", {"-o", "{dir}/out.webp"}, 2, "--model FILE or --text"}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes round twice: a still picture becomes a GIF of one frame, and that GIF is then read as
// animated input. The result must again have one frame.
TEST(AnimateAnimatedInput, OfOneFrameIsAOneFrameAnimation) {
    TTempFolder dir;
    ASSERT_EQ(RunCli({"animate", "-d", Sample("sphere.png"), "-o", dir.File("one.gif").string()},
                     dir.Path())
                  .status,
              0);
    const TRunResult result = RunCli(
        {"animate", "-d", dir.File("one.gif").string(), "-o", dir.File("again.webp").string()},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testing::DecodedWebpFrames(dir.File("again.webp")).size(), 1u);
}

// A canvas of 20000 x 20000 in a file of a few hundred bytes is refused before the decoder
// takes its two canvases of 1.6 GB.
TEST(AnimateAnimatedInput, WebpCanvasIsHeldToThePictureLimits) {
    TTempFolder dir;
    // Two frames make the file an animated WebP, which carries the VP8X chunk that is edited
    // below.
    ASSERT_EQ(RunCli({"animate", "--model", Sample("pawn.stl"), "--frames", "2", "--width", "80",
                      "--height", "60", "-o", dir.File("two.webp").string()},
                     dir.Path())
                  .status,
              0);
    std::string bytes = ReadFile(dir.File("two.webp"));
    const std::size_t header = bytes.find("VP8X");
    // Without the chunk, header would be npos and header + 12 would wrap round to 11, changing
    // unrelated bytes.
    ASSERT_NE(header, std::string::npos);
    // The offset 12 skips the chunk's name (4 bytes), its size (4), the flags (1) and the reserved
    // bytes (3). Each side then takes three bytes, low byte first: 1f 4e 00 is 0x4E1F, or 19999,
    // which stands for 20000. The file keeps its length, so the canvas size is all that changes.
    for (const std::size_t side : {header + 12, header + 15}) // width - 1, height - 1: 19999
        bytes.replace(side, 3, std::string("\x1f\x4e\0", 3));
    WriteFile(dir.File("huge.webp"), bytes);
    const TRunResult result = RunCli(
        {"animate", "-d", dir.File("huge.webp").string(), "-o", dir.File("out.gif").string()},
        dir.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("huge.webp: it declares a picture of 20000 x 20000 pixels"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(dir.File("out.gif")));
}

// The output's extension chooses the format. Callers add further options at the end of the
// returned list.
std::vector<std::string> PawnTurn(const fs::path& output, int frames, int width = 80,
                                  int height = 60) {
    return {"animate",
            "--model",
            Sample("pawn.stl"),
            "--frames",
            std::to_string(frames),
            "--width",
            std::to_string(width),
            "--height",
            std::to_string(height),
            "-q",
            "-o",
            output.string()};
}

TEST(AnimateFramesFolder, ReusedHoldsThisRunsFramesOnly) {
    TTempFolder dir;
    // The longer run must come first: it leaves frame000.png to frame003.png, and the second run
    // has to remove the last two. In the opposite order the test would say nothing about
    // leftovers.
    for (const int frames : {4, 2}) {
        std::vector<std::string> args = PawnTurn(dir.File("a.gif"), frames);
        args.insert(args.end(), {"--frames-dir", dir.File("frames").string()});
        const TRunResult result = RunCli(args, dir.Path());
        ASSERT_EQ(result.status, 0) << result.err;
    }
    EXPECT_EQ(Listing(dir.File("frames")), (std::set<fs::path>{"frame000.png", "frame001.png"}));
}

// At the file-size limit every writer fails with its reason, naming its file, and the run leaves
// nothing: no folder it made, no hidden frames folder, no temporary file.
struct TFileLimitCase {
    const char* output;
    bool framesFolder;
    const char* message;
};

// These cases have no name of their own, and a.webp occurs twice, so the frames folder is
// mentioned to tell the two apart.
void PrintTo(const TFileLimitCase& c, std::ostream* os) {
    *os << c.output << (c.framesFolder ? " with frames" : "");
}

class AnimateAtTheFileSizeLimit : public ::testing::TestWithParam<TFileLimitCase> {};

TEST_P(AnimateAtTheFileSizeLimit, FailsWithTheReasonAndLeavesNothing) {
    const TFileLimitCase& c = GetParam();
    // The program's own output is kept here, so that dir can be required to end up completely
    // empty.
    TTempFolder scratch;
    TTempFolder dir;
    // Larger than the default 80 x 60, because a single frame must already pass the limit: the
    // last case expects the failure at frame000.png.
    std::vector<std::string> args = PawnTurn(dir.File(c.output), 3, 400, 300);
    // Neither new nor new/frames exists yet, so both have to be gone again after the failure.
    if (c.framesFolder) args.insert(args.end(), {"--frames-dir", dir.File("new/frames").string()});
    const TRunResult result = RunCliWithFileSizeLimit(args, scratch.Path(), 4000);
    // On Linux, growing a file past the limit raises SIGXFSZ, which by default ends the process.
    // Exiting with status 1 and a message means that the write came back as an error and was
    // handled.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(InFolder(c.message, dir.Path())), std::string::npos) << result.err;
    EXPECT_TRUE(Listing(dir.Path()).empty());
}

// "File too large" is the system's text for EFBIG. The mp4 case leaves the reason after the colon
// open.
INSTANTIATE_TEST_SUITE_P(
    Outputs, AnimateAtTheFileSizeLimit,
    ::testing::Values(
        TFileLimitCase{"a.webp", false, "cannot write output {dir}/a.webp: File too large"},
        TFileLimitCase{"a.gif", false, "cannot write output {dir}/a.gif: File too large"},
        TFileLimitCase{"a.mp4", false, "cannot write output {dir}/a.mp4: "},
        TFileLimitCase{"a.webp", true,
                       "cannot write output {dir}/new/frames/frame000.png: File too large"}),
    [](const auto& info) {
        std::string name = info.param.output;
        // A test name may not contain a dot. The outputs have one letter before it, so index 1 is
        // the dot: a.webp becomes a_webp, or a_webp_frames with the frames folder, which keeps the
        // names unique.
        name[1] = '_';
        return name + (info.param.framesFolder ? "_frames" : "");
    });

// Leftovers of killed runs carry their process; those whose process has ended go when a later
// run writes there. Another program's file, or one this run's kind cannot tell, stays.
TEST(AnimateLeftovers, OfEndedRunsAreRemovedByTheNextRun) {
    TTempFolder dir;
    // Forking a child that ends at once gives a process number that was real and is no longer in
    // use.
    const pid_t ended = fork();
    // Unlike exit, _exit runs no exit handlers and flushes no buffers copied from the test
    // process.
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its number still looks taken.
    waitpid(ended, nullptr, 0);
    const std::string pid = std::to_string(ended);
    const std::string alive = std::to_string(getpid());
    // Leftovers are planted in both places the run writes to: a hidden folder inside the frames
    // folder, and a temporary file beside the animation.
    fs::create_directories(dir.File("frames/.dotforge-frames-" + pid + "-17"));
    WriteFile(dir.File("frames/.dotforge-frames-" + pid + "-17/frame000.png"), "stale");
    WriteFile(dir.File(".dotforge-" + pid + "-5.tmp"), "stale");
    // The test's own process is running throughout, so a file carrying its number must be kept.
    WriteFile(dir.File(".dotforge-" + alive + "-6.tmp"), "another run's, still going");
    // This name lacks the second number that the others have, so 123 cannot be taken for a
    // process.
    WriteFile(dir.File(".dotforge-123.tmp"), "not ours to tell");
    std::vector<std::string> args = PawnTurn(dir.File("a.gif"), 1);
    args.insert(args.end(), {"--frames-dir", dir.File("frames").string()});
    const TRunResult result = RunCli(args, dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Listing(dir.Path()),
              (std::set<fs::path>{"a.gif", "frames", ".dotforge-" + alive + "-6.tmp",
                                  ".dotforge-123.tmp"}));
    EXPECT_EQ(Listing(dir.File("frames")), std::set<fs::path>{"frame000.png"});
}

bool HasTemporaryFile(const fs::path& folder) {
    // Listing gives names relative to the folder, hidden ones included, so the prefix can be
    // tested directly.
    for (const fs::path& name : Listing(folder))
        if (name.string().starts_with(".dotforge-")) return true;
    return false;
}

TEST(AnimateInterrupted, LeavesNoFileBehind) {
    TTempFolder scratch; // the process's own output, apart from the folder it writes into
    TTempFolder dir;
    // StartCli returns while the program is still running. With 3000 frames on one thread there is
    // plenty left to do when the signal comes.
    const pid_t pid = StartCli({"animate", "--model", Sample("pawn.stl"), "--frames", "3000", "-o",
                                dir.File("long.gif").string(), "--threads", "1", "-q", "--width",
                                "200", "--height", "150"},
                               scratch.Path());
    // Interrupted once the animation's temporary file exists, part-way through the frames; a
    // run that never made it would prove nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looks every 20 ms and gives up after 60 seconds, so a program that never starts writing
    // cannot hang the test here.
    while (!HasTemporaryFile(dir.Path()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Noted before the signal, since the file should be gone afterwards. It is checked only after
    // waitpid, because an assertion that returned here would leave the child running.
    const bool started = HasTemporaryFile(dir.Path());
    // Gives the run time to get further into its frames after creating the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGINT);
    int wait = 0;
    waitpid(pid, &wait, 0);
    // A process killed by SIGINT would not count as exited, so this requires the program to catch
    // the signal and end by itself; the exit status below has meaning only in that case.
    EXPECT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), 1);
    EXPECT_TRUE(started);
    // Covers the temporary file and long.gif alike: an interrupted run must not leave a partial
    // animation under the final name.
    EXPECT_TRUE(Listing(dir.Path()).empty());
}

} // namespace
} // namespace dotforge::clitest
