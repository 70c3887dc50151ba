// dotforge-cli geometry: the engine's initial values, its clamps, the order in which the settings
// are written, and doubles that read back to the engine's own bits.

#include "CliRunner.h"
#include "testsupport/TempFolder.h"

#include "engine/Stereogram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::TTempFolder;

// Runs the geometry command and compares the JSON it prints with known values, and in the last
// test with an engine set up in the same process. Geometry makes the run and returns the text;
// ValueOf and TableOf cut single values out of it by searching, without a JSON parser. Values are
// therefore compared as printed, so 14.0 and 14 differ. The keys below stand in the order in which
// they must be printed.
const std::vector<std::string> kKeys{"Width",
                                     "Height",
                                     "DPI",
                                     "Oversampling",
                                     "ObservDistance",
                                     "Max3Ddepth",
                                     "Min3Ddepth",
                                     "Separation",
                                     "StereoType",
                                     "Blur",
                                     "RandomDotColor",
                                     "DotIntensity",
                                     "EyeSeparationPx",
                                     "EyeSeparationOs",
                                     "ViewDistancePx",
                                     "FarDepthPx",
                                     "NearDepthPx",
                                     "PatternWidth",
                                     "PatternWidthOs",
                                     "PatternHeight",
                                     "RowShift",
                                     "WidthOs",
                                     "CenterStart",
                                     "PatternPhase",
                                     "DepthOffsetX",
                                     "DepthOffsetY",
                                     "BlurDivisor",
                                     "SeparationTable",
                                     "SizeLimit",
                                     "Paper",
                                     "Fit",
                                     "Guides",
                                     "CrossEyed"};

// The text of one value of the object, as printed.
std::string ValueOf(const std::string& json, const std::string& key) {
    // The opening quote keeps "Width" from matching inside "PatternWidth", and the closing one
    // from matching "WidthOs".
    const std::string label = "\"" + key + "\": ";
    const std::size_t start = json.find(label);
    // No expected value has this text, so an absent key fails the comparison and shows why.
    if (start == std::string::npos) return "<missing>";
    const std::size_t from = start + label.size();
    // An array runs to its closing bracket, which is kept; any other value stops before the comma,
    // line end or brace. From "Width": 800, this gives 800. A text value with a comma inside would
    // be cut there.
    const std::size_t end =
        json[from] == '[' ? json.find(']', from) + 1 : json.find_first_of(",\n}", from);
    return json.substr(from, end - from);
}

// Returns an empty table when the key is absent: nothing in "<missing>" reads as a number.
std::vector<int> TableOf(const std::string& json) {
    std::string text = ValueOf(json, "SeparationTable");
    std::vector<int> table;
    // Drops the opening bracket, at which the first read would otherwise fail.
    std::istringstream in(text.substr(1));
    // Each round reads a number and skips the one character after it. For [90,84] that is the
    // comma and then the bracket, after which the next read fails and ends the loop. Spaces or
    // line ends before a number are skipped by the read itself.
    for (int value = 0; in >> value; in.ignore(1))
        table.push_back(value);
    return table;
}

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns a string. After a failed run the caller therefore goes on with whatever was
// printed.
std::string Geometry(const std::vector<std::string>& settings) {
    TTempFolder dir;
    std::vector<std::string> args{"geometry"};
    args.insert(args.end(), settings.begin(), settings.end());
    const TRunResult result = RunCli(args, dir.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
}

// Runs without any option, so the values come from the engine's own start state.
TEST(Geometry, ANewEngineGivesItsInitialValuesWithEveryKeyInOrder) {
    const std::string json = Geometry({});
    ASSERT_EQ(json.front(), '{');
    ASSERT_EQ(json.substr(json.size() - 2), "}\n");
    // The brace was just found at position 0, so even the first key has to lie beyond it.
    std::size_t last = 0;
    for (const std::string& key : kKeys) {
        const std::size_t at = json.find("\"" + key + "\":");
        ASSERT_NE(at, std::string::npos) << key;
        // Each search starts at the beginning of the text, so a key printed too early is found
        // there and reported as out of order, not as missing.
        EXPECT_GT(at, last) << key << " is out of order";
        last = at;
    }
    // The derived values follow from the settings above them: 14.0 at 72 DPI is 1008 pixels and
    // 7.0 is 504. CenterStart 355 is (800 - 90) / 2, and the depth offsets are half of 800 and 600
    // as no depth map is loaded. The table is checked further down; the keys after it are checked
    // for presence and order only.
    const std::vector<std::pair<std::string, std::string>> expected{{"Width", "800"},
                                                                    {"Height", "600"},
                                                                    {"DPI", "72"},
                                                                    {"Oversampling", "1"},
                                                                    {"ObservDistance", "14.0"},
                                                                    {"Max3Ddepth", "14.0"},
                                                                    {"Min3Ddepth", "7.0"},
                                                                    {"Separation", "90"},
                                                                    {"StereoType", "0"},
                                                                    {"Blur", "0"},
                                                                    {"RandomDotColor", "0"},
                                                                    {"DotIntensity", "50"},
                                                                    {"EyeSeparationPx", "180"},
                                                                    {"EyeSeparationOs", "180"},
                                                                    {"ViewDistancePx", "1008.0"},
                                                                    {"FarDepthPx", "1008.0"},
                                                                    {"NearDepthPx", "504.0"},
                                                                    {"PatternWidth", "90"},
                                                                    {"PatternWidthOs", "90"},
                                                                    {"PatternHeight", "0"},
                                                                    {"RowShift", "4"},
                                                                    {"WidthOs", "800"},
                                                                    {"CenterStart", "355"},
                                                                    {"PatternPhase", "5"},
                                                                    {"DepthOffsetX", "400"},
                                                                    {"DepthOffsetY", "300"},
                                                                    {"BlurDivisor", "0"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ValueOf(json, key), value) << key;
    const std::vector<int> table = TableOf(json);
    // Has to stop the test on failure, because the levels below index the table up to 255.
    ASSERT_EQ(table.size(), 256u);
    // The separation shrinks from level 0 to level 255. The ends agree with the pixel values
    // above: 180 * 1008 / (1008 + 1008) = 90 for the far depth and 180 * 504 / (504 + 1008) = 60
    // for the near one.
    const std::vector<std::pair<int, int>> entries{{0, 90},   {1, 90},   {64, 84}, {128, 77},
                                                   {192, 69}, {254, 60}, {255, 60}};
    for (const auto& [level, separation] : entries)
        EXPECT_EQ(table[level], separation) << "level " << level;
}

// One command line and the single value it should lead to; other keys of the output are not looked
// at.
struct TSettingCase {
    const char* name;
    std::vector<std::string> args;
    std::string key;
    // Compared as text, so it has to be written just as the program prints it.
    std::string value;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const TSettingCase& c, std::ostream* os) {
    *os << c.name;
}

class GeometrySettings : public ::testing::TestWithParam<TSettingCase> {};

// Geometry also checks that the run succeeds silently, so an out-of-range setting here must be
// adjusted without an error or a warning.
TEST_P(GeometrySettings, ClampAndDeriveAsTheEngineDoes) {
    const TSettingCase& c = GetParam();
    EXPECT_EQ(ValueOf(Geometry(c.args), c.key), c.value);
}

// A width of 0 leads to 600, not to the nearest allowed value. 1000 DPI ends at 400, half the
// width of 800, while 700 fits the width but not the height of 600 and ends at 300. With the size
// written first, 700 would fit both 1000 and 800. DepthOffsetX 80 is (800 - 640) / 2 for the
// 640-pixel sample, and the phase of 20 is four times the initial 5. At 75 DPI the eye separation
// is 187.5, expected as 188.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometrySettings,
    ::testing::Values(
        TSettingCase{"WidthBelowOne", {"--width", "0"}, "Width", "600"},
        TSettingCase{"WidthAboveLimit", {"--width", "5000"}, "Width", "1024"},
        TSettingCase{"HeightAboveLimit", {"--height", "900"}, "Height", "800"},
        TSettingCase{"NegativeHeight", {"--height", "-3"}, "Height", "600"},
        TSettingCase{"DpiBelowTen", {"--dpi", "5"}, "DPI", "10"},
        TSettingCase{"DpiBeyondTheWidth", {"--dpi", "1000"}, "DPI", "400"},
        // The DPI is written while the size is still 800 x 600: 700 halves to 300.
        TSettingCase{"DpiBeforeTheSize",
                     {"--height", "800", "--width", "1000", "--dpi", "700"},
                     "DPI",
                     "300"},
        TSettingCase{"DotIntensityBelowOne", {"--dot-intensity", "0"}, "DotIntensity", "1"},
        TSettingCase{"DotIntensityAbove99", {"--dot-intensity", "100"}, "DotIntensity", "99"},
        TSettingCase{"OversamplingAboveEight",
                     {"--kind", "textured", "--oversampling", "12"},
                     "Oversampling",
                     "8"},
        // The kind is written first, so the oversampling of a textured kind is kept.
        TSettingCase{"OversamplingAfterTheKind",
                     {"--oversampling", "4", "--kind", "random-dot-textured"},
                     "Oversampling",
                     "4"},
        TSettingCase{"FastRandomDotOversampling", {"--oversampling", "4"}, "Oversampling", "1"},
        // The kind comes before the size: coloured dots take the depth map's size.
        TSettingCase{
            "ColoredDotWidth",
            {"--width", "300", "--kind", "colored-dot", "-d", SamplePath("pyramid.png").string()},
            "Width",
            "640"},
        TSettingCase{
            "DepthMapCentred", {"-d", SamplePath("pyramid.png").string()}, "DepthOffsetX", "80"},
        // At 100 DPI the pattern (125 pixels) is wider than the 90-pixel sample texture.
        TSettingCase{
            "NarrowTexture",
            {"--kind", "textured", "--dpi", "100", "-t", SamplePath("mosaic.png").string()},
            "PatternWidth",
            "90"},
        TSettingCase{"RandomDotTexturedPhase",
                     {"--kind", "random-dot-textured", "--oversampling", "4"},
                     "PatternPhase",
                     "20"},
        TSettingCase{"EyeSeparationRounded", {"--dpi", "75"}, "EyeSeparationPx", "188"},
        TSettingCase{"BlurDivisor", {"--blur", "heavy"}, "BlurDivisor", "7"},
        TSettingCase{"SeparationSetsMaxDepth", {"--separation", "60"}, "Max3Ddepth", "7.013"},
        // The separation is written last and overrides the far depth given with it.
        TSettingCase{"SeparationAfterMaxDepth",
                     {"--separation", "100", "--max-depth", "20"},
                     "Max3Ddepth",
                     "17.513"}),
    [](const ::testing::TestParamInfo<TSettingCase>& info) { return info.param.name; });

// Comparing bit patterns allows no tolerance: a neighbouring double fails. Text that holds no
// number reads as 0.0.
std::uint64_t BitsOf(const std::string& text) {
    return std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr));
}

// Gives the same four settings to the program and to an engine in this process, then compares the
// printed numbers with the engine's. Values such as 13.3 and 3.3 have no exact binary form, so
// printing too few digits would read back as another double.
TEST(Geometry, DoublesReadBackToTheEnginesBits) {
    const std::string json = Geometry(
        {"--observ-distance", "13.3", "--min-depth", "3.3", "--dpi", "97", "--separation", "123"});
    TStereogram engine;
    engine.SetObservDistance(13.3);
    engine.SetMin3Ddepth(3.3);
    engine.SetDPI(97);
    // Comes last, as in the program, because it replaces the far depth, which is then a derived
    // number and not one given on the command line.
    engine.SetSeparation(123);
    // Taken after the last setter, so that it reflects all four settings.
    const TStereogramGeometry& g = engine.Geometry();
    const std::vector<std::pair<std::string, double>> doubles{
        {"ObservDistance", engine.ObservDistance()},
        {"Max3Ddepth", engine.Max3Ddepth()},
        {"Min3Ddepth", engine.Min3Ddepth()},
        {"ViewDistancePx", g.ViewDistancePx},
        {"FarDepthPx", g.FarDepthPx},
        {"NearDepthPx", g.NearDepthPx}};
    for (const auto& [key, value] : doubles)
        EXPECT_EQ(BitsOf(ValueOf(json, key)), std::bit_cast<std::uint64_t>(value))
            << key << " printed as " << ValueOf(json, key);
    // Compares the length as well as each entry, with the engine's table copied into a vector of
    // int to match the parsed one.
    EXPECT_EQ(TableOf(json), std::vector<int>(g.SeparationTable.begin(), g.SeparationTable.end()));
}

} // namespace
} // namespace dotforge::clitest
