// The resolution works out what the engine's writers and run would do, without an engine: the
// same settings and geometry, and where they fail, the step that fails, as data.

#include "engine/Resolution.h"
#include "EngineFixtures.h"
#include "engine/Kinds.h"
#include "engine/SettingRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace dotforge {
namespace {

// The tests here use pictures for their size and for being present, so no pixels are painted.
TPicture Blank(int width, int height) {
    return TPicture(TBitmap(width, height, TPixelFormat::pf24bit));
}

struct TSameCase {
    const char* name;
    TSettingValues values;
    // Width, then height. Empty means that the case runs without this picture, which is not the
    // same as a picture of some default size.
    std::optional<std::pair<int, int>> depth;
    std::optional<std::pair<int, int>> texture;
};

// Google Test finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const TSameCase& c, std::ostream* os) {
    *os << c.name;
}

// The leading colons matter: inside dotforge, plain testing finds the fixtures' own namespace
// rather than Google Test's.
class ResolutionMatchesTheEngine : public ::testing::TestWithParam<TSameCase> {};

// The front ends' engine: size limit, pictures, then the writes, then the depth size.
TEST_P(ResolutionMatchesTheEngine, SettingsAndGeometry) {
    const TSameCase& c = GetParam();
    const TPicture depth = c.depth ? Blank(c.depth->first, c.depth->second) : TPicture();
    const TPicture texture = c.texture ? Blank(c.texture->first, c.texture->second) : TPicture();
    TStereogram engine;
    // The limit has to be raised before the depth picture is set, because that picture can grow
    // the output and the growth is clamped to the limit in force. ApplySettings writes the limit
    // again, but too late for that step. A sheet counts as asking for the large limit, and an
    // unset Large counts as off.
    if (c.values.Paper || c.values.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
    if (depth.HasBitmap()) engine.SetDepthMap(depth);
    if (texture.HasBitmap()) engine.SetMaskMap(texture);
    ApplySettings(engine, c.values);
    // Runs after the writes, when the engine knows its kind and any width or height asked for, so
    // that the depth picture's size can replace them.
    TakeColoredDotDepthSize(engine);

    // Takes the same values and pictures as the engine, depth first, but no engine: everything
    // compared below is worked out separately on each side.
    const TResolution r = Resolve(c.values, {depth, texture});
    const TStereogramSettings& a = engine.Settings();
    const TStereogramSettings& b = r.settings;
    // Compared one by one, so that a mismatch names the setting that differs.
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.DPI, b.DPI);
    EXPECT_EQ(a.Oversampling, b.Oversampling);
    EXPECT_EQ(a.DotIntensity, b.DotIntensity);
    EXPECT_EQ(a.StereoType, b.StereoType);
    EXPECT_EQ(a.Blur, b.Blur);
    EXPECT_EQ(a.Max3Ddepth, b.Max3Ddepth);
    EXPECT_EQ(a.Min3Ddepth, b.Min3Ddepth);
    EXPECT_EQ(a.ObservDistance, b.ObservDistance);
    EXPECT_EQ(a.SizeLimit, b.SizeLimit);
    EXPECT_EQ(a.CrossEyed, b.CrossEyed);
    // Stops the test here, since the geometry is worth comparing only if the resolution succeeded.
    // The message tells which arithmetic failed.
    ASSERT_FALSE(r.failure) << r.failure->message;
    // Raises an error where the geometry cannot be derived, so a disagreement about failure also
    // ends the test.
    const TStereogramGeometry& g = engine.CheckedGeometry();
    const TStereogramGeometry& h = r.geometry;
    // Field by field: the struct has padding.
    EXPECT_EQ(std::tie(g.Separation, g.EyeSeparationPx, g.EyeSeparationOs, g.ViewDistancePx,
                       g.FarDepthPx, g.NearDepthPx, g.PatternWidth, g.PatternWidthOs,
                       g.PatternHeight, g.RowShift, g.WidthOs, g.CenterStart, g.PatternPhase,
                       g.DepthOffsetX, g.DepthOffsetY, g.BlurDivisor, g.SeparationTable),
              std::tie(h.Separation, h.EyeSeparationPx, h.EyeSeparationOs, h.ViewDistancePx,
                       h.FarDepthPx, h.NearDepthPx, h.PatternWidth, h.PatternWidthOs,
                       h.PatternHeight, h.RowShift, h.WidthOs, h.CenterStart, h.PatternPhase,
                       h.DepthOffsetX, h.DepthOffsetY, h.BlurDivisor, h.SeparationTable));
    EXPECT_EQ(engine.Separation(), r.geometry.Separation);
}

// Builds the values inside an expression, so that a case can set a few fields by name within the
// parameter list and leave the others unset.
TSettingValues Values(const std::function<void(TSettingValues&)>& set) {
    TSettingValues values;
    set(values);
    return values;
}

// The closing lambda turns each case's name into part of the test's name, so the names must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionMatchesTheEngine,
    ::testing::Values(TSameCase{"Initial", {}, {}, {}},
                      TSameCase{"LargeDepthGrowsTheOutput", {}, std::pair{900, 700}, {}},
                      TSameCase{"EverySetting", Values([](TSettingValues& v) {
                                    v.StereoType = TStereoGramType::sgtTextured;
                                    v.Blur = TBlurType::blurHeavy;
                                    v.Oversampling = 4;
                                    v.ObservDistance = 20;
                                    v.Max3Ddepth = 12;
                                    v.Min3Ddepth = 3;
                                    v.DPI = 300;
                                    v.Width = 5000;
                                    v.Height = 4000;
                                    // Written last and rewrites the far depth, so Max3Ddepth need
                                    // not end at the 12 given above. Both sides must arrive at the
                                    // same changed value.
                                    v.Separation = 200;
                                    // Needed for the 5000 by 4000 output, which the classic limit
                                    // would cut to 1024 by 800.
                                    v.Large = true;
                                    v.DotIntensity = 150;
                                }),
                                std::pair{640, 480}, std::pair{80, 80}},
                      TSameCase{"ColouredDotTakesTheDepthSize", Values([](TSettingValues& v) {
                                    v.StereoType = TStereoGramType::sgtColoredDot;
                                    v.Oversampling = 4;
                                    // Differs from the depth picture's 1200, so the case shows
                                    // whether both sides let the picture's size win over a width
                                    // asked for.
                                    v.Width = 300;
                                }),
                                std::pair{1200, 900}, std::pair{1200, 900}},
                      TSameCase{"FastRandomDotHoldsOversampling",
                                Values([](TSettingValues& v) { v.Oversampling = 8; }),
                                {},
                                {}},
                      TSameCase{"Paper",
                                Values([](TSettingValues& v) {
                                    // At 150 DPI the landscape sheet comes to 1754 by 1240 pixels,
                                    // with no width, height or limit given by the case.
                                    v.Paper = PaperNamed("a4:landscape");
                                    v.DPI = 150;
                                }),
                                {},
                                {}},
                      TSameCase{"DpiHalvedForASmallPicture",
                                Values([](TSettingValues& v) {
                                    // The DPI is written before the width, so the narrow width
                                    // arrives when the 700 below has already been through its
                                    // writer.
                                    v.Width = 15;
                                    v.DPI = 700;
                                }),
                                {},
                                {}}),
    [](const ::testing::TestParamInfo<TSameCase>& info) { return info.param.name; });

struct TFailureCase {
    const char* name;
    TSettingValues values;
    // Empty when no single write is to blame and the failure belongs to the geometry as a whole,
    // as with depths too large for whole pixels.
    std::optional<TSetting> writer;
    TGeometryStep step;
    std::optional<TArithmeticFault> fault;
    std::string message;
};

void PrintTo(const TFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailuresAsData : public ::testing::TestWithParam<TFailureCase> {};

// The step named is the one whose arithmetic fails for the settings asked for, and the message
// is the one the engine's writer raises for them.
TEST_P(FailuresAsData, NameTheWriterAndTheStep) {
    const TFailureCase& c = GetParam();
    const TResolution r = Resolve(c.values, {});
    // An assertion, because the lines below look inside the failure.
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->writer, c.writer);
    // Cast to int so that a mismatch prints as plain step numbers.
    EXPECT_EQ(static_cast<int>(r.failure->step), static_cast<int>(c.step));
    EXPECT_EQ(r.failure->fault, c.fault);
    EXPECT_EQ(r.failure->message, c.message);
    // The writes stop where the engine's stop: what it raises is what was recorded.
    TStereogram engine;
    // Either call may raise: the first when a write fails, the second when the writes pass but the
    // geometry cannot be derived. The failure in between is reached only if neither does.
    try {
        ApplySettings(engine, c.values);
        engine.CheckedGeometry();
        ADD_FAILURE() << "the engine raised nothing";
    } catch (const EStereogramError& error) {
        EXPECT_EQ(error.what(), c.message);
    }
}

// Whole-number and floating-point faults carry different messages: a separation of 0 gives
// "Division by zero", while one of 180 gives "Floating point division by zero". The cases also
// separate the setting whose write failed from the step that failed, as the two separation cases
// share a writer but not a step.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailuresAsData,
    ::testing::Values(
        TFailureCase{"SeparationZero", Values([](TSettingValues& v) { v.Separation = 0; }),
                     TSetting::Separation, TGeometryStep::PatternPhase, TArithmeticFault::DivByZero,
                     "Division by zero"},
        TFailureCase{"SeparationOfTheEyes", Values([](TSettingValues& v) { v.Separation = 180; }),
                     TSetting::Separation, TGeometryStep::FarDepthForSeparation,
                     TArithmeticFault::ZeroDivide, "Floating point division by zero"},
        TFailureCase{"FarPlaneAtTheEyes", Values([](TSettingValues& v) { v.Max3Ddepth = -14; }),
                     TSetting::MaxDepth, TGeometryStep::PatternRatio, TArithmeticFault::ZeroDivide,
                     "Floating point division by zero"},
        TFailureCase{"DistanceBeyondNumbers",
                     Values([](TSettingValues& v) { v.Max3Ddepth = 1e307; }), TSetting::MaxDepth,
                     TGeometryStep::FarDepth, TArithmeticFault::Overflow,
                     "Floating point overflow"},
        // The observation distance raises first, but the distances asked for fail as a whole.
        TFailureCase{"ViewerFarAway", Values([](TSettingValues& v) {
                         // The observation distance is written before the far depth, so its
                         // failure is the one recorded, although the far depth below is also part
                         // of the request.
                         v.ObservDistance = 1e6;
                         v.Max3Ddepth = 20;
                     }),
                     TSetting::ObservDistance, TGeometryStep::PatternPhase,
                     TArithmeticFault::DivByZero, "Division by zero"},
        TFailureCase{"DepthsBeyondWholePixels",
                     Values([](TSettingValues& v) { v.Min3Ddepth = -1e300; }), std::nullopt,
                     TGeometryStep::DepthOfLevel, TArithmeticFault::InvalidOp,
                     "Invalid floating point operation"}),
    [](const ::testing::TestParamInfo<TFailureCase>& info) { return info.param.name; });

TEST(RunRefusals, AreTheRunsOwnChecksInItsOrder) {
    TSettingValues textured;
    textured.StereoType = TStereoGramType::sgtTextured;
    // Both pictures are missing here, and the depth picture is the one reported, which shows that
    // it is checked first.
    const TResolution noDepth = Resolve(textured, {});
    ASSERT_NE(RunFailure(noDepth), nullptr);
    EXPECT_EQ(RunFailure(noDepth)->check, TRunCheck::NoDepthPicture);
    const TResolution noTexture = Resolve(textured, {Blank(20, 20), {}});
    ASSERT_NE(RunFailure(noTexture), nullptr);
    EXPECT_EQ(RunFailure(noTexture)->check, TRunCheck::NoKindPicture);

    TStereogram engine;
    engine.SetDepthMap(Blank(20, 20));
    ApplySettings(engine, textured);
    // The engine's own run must refuse with the very text that the resolution predicted.
    EXPECT_EQ(testing::GenerateError(engine), RunFailure(noTexture)->message);
    // A null result means that the run may start. A tile of 8 by 8 is enough for a 20 by 20 depth
    // picture, as this kind tiles its texture.
    EXPECT_EQ(RunFailure(Resolve(textured, {Blank(20, 20), Blank(8, 8)})), nullptr);
}

TEST(Kinds, TableFollowsTheOrdinalsAndNamesEachKindOnce) {
    std::set<std::string> names;
    std::set<int> items;
    for (std::size_t i = 0; i < KindRules().size(); ++i) {
        const TKindRule& kind = KindRules()[i];
        // Each row sits at the index of its ordinal, so reordering the rows without the
        // enumeration breaks the table.
        EXPECT_EQ(Ordinal(kind.type), static_cast<int>(i));
        // The second member of insert's result is false for a value already in the set, which is
        // how a repeated name shows up.
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
        EXPECT_TRUE(items.insert(kind.windowItem).second) << kind.name;
        // Compares addresses: the lookup must return the table's own row, not an equal one.
        EXPECT_EQ(&KindRule(kind.type), &kind);
    }
    // The first ordinal past the table has no kind: with four rows, 0 to 3 are kinds and 4 gives
    // nothing.
    EXPECT_EQ(StereoGramTypeFromOrdinal(static_cast<int>(KindRules().size())), std::nullopt);
}

} // namespace
} // namespace dotforge
