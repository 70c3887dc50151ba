// Depth from models and text on the command line: render --model and --text must give exactly
// what rendering the depth command's picture gives, and bad models or text must cost nothing.

#include "CliRunner.h"
#include "scene/AddressSanitizer.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dotforge::clitest {
namespace {

namespace fs = std::filesystem;

// A tetrahedron, Y-up, as a model program would write it.
constexpr const char* kTetrahedron = "v 0 1 0\nv -1 -1 1\nv 1 -1 1\nv 0 -1 -1\n"
                                     "f 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\n";

// A row feeds three runs. The source goes to the direct render and to the depth command, the
// settings to all three, and the last list only to the two renders, which is where the texture
// belongs. Its default lets most rows leave it out.
struct TSameCase {
    const char* name;
    std::vector<std::string> source;      // --model or --text with its options
    std::vector<std::string> settings;    // given to every run
    std::vector<std::string> render = {}; // given to the renders only
};

void PrintTo(const TSameCase& c, std::ostream* os) {
    *os << c.name;
}

// The first list is taken by value, so a caller can pass a temporary and nest calls; the order of
// the arguments is kept.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RenderFromScene : public ::testing::TestWithParam<TSameCase> {};

// Two ways to one picture: render straight from the source, or run depth first and render its file
// with -d. Settings and seed are the same in both, so any difference in the bytes comes from the
// depth picture.
TEST_P(RenderFromScene, EqualsRenderingTheDepthPictureByteForByte) {
    const TSameCase& c = GetParam();
    testing::TTempFolder dir;
    WriteFile(dir.File("shape.obj"), kTetrahedron);
    std::vector<std::string> source;
    // A placeholder is replaced only when it is the whole argument: {model} by the tetrahedron
    // written above, {sample} by the pawn that comes with the samples.
    for (const std::string& arg : c.source)
        source.push_back(arg == "{model}"    ? (dir.File("shape.obj")).string()
                         : arg == "{sample}" ? SamplePath("pawn.stl").string()
                                             : arg);
    const std::vector<std::string> seed{"--seed", "77"};

    const TRunResult made = RunCli(
        Join(Join(Join({"render", "-o", (dir.File("made.png")).string()}, source), c.settings),
             Join(c.render, seed)),
        dir.Path());
    ASSERT_EQ(made.status, 0) << made.err;
    // The settings matter here too, because the depth picture has to be made at the size the
    // render will have. The seed is left out: depth draws no random dots.
    const TRunResult depth =
        RunCli(Join(Join({"depth", "-o", (dir.File("depth.png")).string()}, source), c.settings),
               dir.Path());
    ASSERT_EQ(depth.status, 0) << depth.err;
    // A depth run says nothing on either stream, not even in the row that asks for a width of
    // 5000.
    EXPECT_EQ(depth.out + depth.err, "");
    // From here the model or text is out of play: this run knows only the picture file.
    const TRunResult read = RunCli(Join(Join({"render", "-d", (dir.File("depth.png")).string(),
                                              "-o", (dir.File("read.png")).string()},
                                             c.settings),
                                        Join(c.render, seed)),
                                   dir.Path());
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(ReadFile(dir.File("made.png")), ReadFile(dir.File("read.png")));
}

// In TextRound the doubled backslash hands the program a backslash and an n, two characters, and
// not a line break. SampleZUpTextured keeps its texture in the list for the renders only.
INSTANTIATE_TEST_SUITE_P(
    Sources, RenderFromScene,
    ::testing::Values(
        TSameCase{"ModelDefaults", {"--model", "{model}"}, {}},
        TSameCase{"ModelTurnedInPerspective",
                  {"--model", "{model}", "--yaw", "25", "--pitch", "-10", "--roll", "5", "--fov",
                   "40", "--base", "30", "--supersample", "2", "--fill", "0.7"},
                  {"--width", "500", "--height", "320"}},
        TSameCase{"SampleZUpTextured",
                  {"--model", "{sample}"},
                  {"--kind", "textured", "--width", "640", "--height", "480"},
                  {"-t", SamplePath("stone.png").string()}},
        // The engine clamps 5000 to its widest: the depth is made at the clamped width.
        TSameCase{"ModelBeyondTheWidestPicture", {"--model", "{model}"}, {"--width", "5000"}},
        TSameCase{"TextRound",
                  {"--text", "Hi\\nthere", "--profile", "round"},
                  {"--width", "600", "--height", "300"}},
        TSameCase{
            "TextFlatFilled", {"--text", "DOT", "--fill", "1"}, {"--kind", "fast-random-dot"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The size is read straight from the header of a BMP file, so the check does not lean on the
// project's own picture reader.
TEST(DepthCommand, WritesTheSizeTheSettingsGive) {
    testing::TTempFolder dir;
    for (const auto& [args, expected] :
         {std::pair<std::vector<std::string>, std::string>{{}, "800x600"},
          {{"--width", "321", "--height", "123"}, "321x123"}}) {
        const fs::path out = dir.File("depth.bmp");
        const TRunResult result =
            RunCli(Join({"depth", "--text", "A", "-o", out.string()}, args), dir.Path());
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string bytes = ReadFile(out);
        // The header is read up to byte 23 below, so a shorter file must stop the test first.
        ASSERT_GT(bytes.size(), 26U);
        // Reads two bytes, low one first, as BMP stores its numbers. 321 is stored as 65 and 1,
        // and 65 + 1 * 256 = 321. The casts matter where char is signed: a byte above 127 would
        // otherwise turn negative and spoil the sum.
        const auto word = [&bytes](int at) {
            return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                               << 8;
        };
        // A BMP keeps its width at byte 18 and its height at byte 22, four bytes each; the lower
        // two are enough for sizes up to 65535. A file stored from the top row down has a negative
        // height and would not match.
        EXPECT_EQ(std::to_string(word(18)) + "x" + std::to_string(word(22)), expected);
    }
}

// An unknown font family is not an error: the run succeeds and still names a font.
TEST(GeometryCommand, ReportsTheMadeDepthAndTheFont) {
    testing::TTempFolder dir;
    const TRunResult result = RunCli(
        {"geometry", "--text", "Hi", "--font", "No Such Family", "--width", "300"}, dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"DepthSource\": \"text\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"DepthWidth\": 300"), std::string::npos) << result.out;
    // Only the start of the entry is checked, since the font that steps in depends on the machine.
    EXPECT_NE(result.out.find("\"Font\": \""), std::string::npos) << result.out;
    // The closing brace stands on a line of its own and nothing follows it.
    EXPECT_EQ(result.out.substr(result.out.size() - 3), "\n}\n");
}

// Unlike a whole-argument placeholder, {dir} may be the start of a longer path, and both tokens
// may also stand in the expected message.
struct TSceneErrorCase {
    const char* name;
    std::vector<std::string> args; // {dir} is the test's folder, {out} an existing output
    int status;
    std::string message;
};

void PrintTo(const TSceneErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneErrors : public ::testing::TestWithParam<TSceneErrorCase> {};

// Every case starts from the same set of files, of which it uses one or none. The run must fail
// with its message, leave the earlier picture alone and neither add nor remove a file.
TEST_P(SceneErrors, ReportAndLeaveEveryFileAsItWas) {
    const TSceneErrorCase& c = GetParam();
#ifdef DOTFORGE_ADDRESS_SANITIZER
    // Compared as std::string, because == on two char pointers would compare addresses.
    if (std::string(c.name) == "ModelAskingForGigabytes")
        GTEST_SKIP() << "the model reader has no memory limit under the address sanitizer";
#endif
    testing::TTempFolder dir;
    // The text is no picture, so any write to the output shows, and PictureAndModel can name the
    // file as its depth picture because the options are refused first.
    WriteFile(dir.File("out.png"), "an earlier picture");
    WriteFile(dir.File("junk.obj"), "nothing a model reader knows\n");
    // Three vertices in the same place: the file has a face to read, but the model has no extent
    // to scale to the picture.
    WriteFile(dir.File("point.obj"), "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n");
    // Proper vertices joined by a line element and not by a face, so the model has no triangle.
    WriteFile(dir.File("lines.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\n");
    // 300 bytes that claim 200 million vertices: the reader's memory follows the file's size.
    WriteFile(dir.File("huge.ply"), "ply\nformat binary_little_endian 1.0\n"
                                    "element vertex 200000000\nproperty float x\n"
                                    "property float y\nproperty float z\nelement face 1\n"
                                    "property list uchar int vertex_indices\nend_header\n" +
                                        std::string(64, '\0'));
    // Taken after the input files are written and before the run, so any difference later is the
    // command's doing.
    const std::set<fs::path> before = Listing(dir.Path());
    std::vector<std::string> args;
    // Replaces the first occurrence of each token inside the text: {dir}/junk.obj becomes the
    // folder's path followed by /junk.obj. The argument is a copy, so the table itself stays as it
    // is.
    const auto expand = [&dir](std::string arg) {
        for (const auto& [token, value] :
             {std::pair<std::string, std::string>{"{dir}", dir.Path().string()},
              {"{out}", (dir.File("out.png")).string()}})
            if (const std::size_t at = arg.find(token); at != std::string::npos)
                arg.replace(at, token.size(), value);
        return arg;
    };
    for (const std::string& arg : c.args)
        args.push_back(expand(arg));
    const TRunResult result = RunCli(args, dir.Path());
    EXPECT_EQ(result.status, c.status);
    // Searching backwards from position 0 can match only at the start, so the error must be the
    // first thing on stderr.
    EXPECT_EQ(result.err.rfind("dotforge-cli: error: ", 0), 0U) << result.err;
    // The message is expanded like the arguments, because the errors quote the real path.
    EXPECT_NE(result.err.find(expand(c.message)), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(dir.File("out.png")), "an earlier picture");
    // Comparing the sets of paths finds leftover temporary files as well as files that vanished.
    EXPECT_EQ(Listing(dir.Path()), before) << "a file was left behind";
}

// Status 1 is for input that was accepted and then failed, status 2 for options refused as such.
// In TextBelowAPixel 20000 letters share the default width of 800 pixels, at most 0.04 pixels
// each, so nothing can be drawn. TextEmpty and TextWithoutInk are kept apart because they fail
// with different messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        TSceneErrorCase{"ModelUnreadable",
                        {"depth", "--model", "{dir}/junk.obj", "-o", "{out}"},
                        1,
                        "cannot read model {dir}/junk.obj: "},
        TSceneErrorCase{"ModelMissing",
                        {"render", "--model", "{dir}/none.stl", "-o", "{out}"},
                        1,
                        "cannot read model {dir}/none.stl: "},
        TSceneErrorCase{"ModelAtOnePoint",
                        {"render", "--model", "{dir}/point.obj", "-o", "{out}"},
                        1,
                        "one point"},
        TSceneErrorCase{"ModelWithoutTriangles",
                        {"depth", "--model", "{dir}/lines.obj", "-o", "{out}"},
                        1,
                        "cannot read model"},
        TSceneErrorCase{"ModelAskingForGigabytes",
                        {"render", "--model", "{dir}/huge.ply", "-o", "{out}"},
                        1,
                        "cannot read model {dir}/huge.ply: out of memory"},
        TSceneErrorCase{"ModelIsAFolder",
                        {"render", "--model", "{dir}", "-o", "{out}"},
                        1,
                        "cannot read model {dir}: it is a folder, not a file"},
        // Drawn smaller than a pixel, a model or a text would give the far plane alone.
        TSceneErrorCase{"ModelBelowAPixel",
                        {"render", "--model", SamplePath("pawn.stl").string(), "--fill", "1e-300",
                         "-o", "{out}"},
                        1,
                        "the model covers no pixel of the picture"},
        TSceneErrorCase{"TextBelowAPixel",
                        {"depth", "--text", std::string(20000, 'W'), "-o", "{out}"},
                        1,
                        "no ink to draw at this size"},
        TSceneErrorCase{"TextEmpty", {"depth", "--text", "", "-o", "{out}"}, 1, "empty"},
        TSceneErrorCase{"TextWithoutInk", {"render", "--text", "   ", "-o", "{out}"}, 1, "no ink"},
        TSceneErrorCase{"TwoSources",
                        {"render", "--text", "A", "--model", "{dir}/junk.obj", "-o", "{out}"},
                        2,
                        "excludes"},
        TSceneErrorCase{"PictureAndModel",
                        {"render", "-d", "{out}", "--model", "{dir}/junk.obj", "-o", "{out}"},
                        2,
                        "excludes"},
        TSceneErrorCase{"DepthWithoutSource", {"depth", "-o", "{out}"}, 2, "--model FILE or"},
        TSceneErrorCase{"SupersampleTooHigh",
                        {"depth", "--text", "A", "--supersample", "9", "-o", "{out}"},
                        2,
                        "--supersample"},
        TSceneErrorCase{"SupersampleNotWhole",
                        {"depth", "--text", "A", "--supersample", "2.5", "-o", "{out}"},
                        2,
                        "--supersample"},
        TSceneErrorCase{
            "FillZero", {"depth", "--text", "A", "--fill", "0", "-o", "{out}"}, 2, "--fill"},
        TSceneErrorCase{
            "FovTooWide", {"depth", "--text", "A", "--fov", "180", "-o", "{out}"}, 2, "--fov"},
        TSceneErrorCase{
            "YawNotANumber", {"depth", "--text", "A", "--yaw", "left", "-o", "{out}"}, 2, "--yaw"},
        TSceneErrorCase{
            "UnknownUpAxis", {"depth", "--text", "A", "--up", "w", "-o", "{out}"}, 2, "--up"},
        TSceneErrorCase{"UnknownProfile",
                        {"depth", "--text", "A", "--profile", "bevel", "-o", "{out}"},
                        2,
                        "--profile"},
        TSceneErrorCase{"DepthOutputFormatUnknown",
                        {"depth", "--text", "A", "-o", "{dir}/out.gif"},
                        2,
                        "out.gif"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dotforge::clitest
