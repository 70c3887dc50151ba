// The setting rules own each setting's plumbing: the order the settings are written in, their
// keys, the fields a value comes from and goes to, and what a write does to the geometry. The
// kind rows own their row renderers and the sentences that say what each kind needs.

#include "engine/SettingRules.h"
#include "engine/Kinds.h"
#include "engine/PaperSizes.h"
#include "engine/Resolution.h"
#include "engine/Stereogram.h"

#include "RunContext.h"
#include "WriteOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dotforge {
namespace {

using TWrite = std::pair<TSetting, TSettingValue>;

// Later writes depend on earlier ones, so the order of the rule table is behaviour, not layout.
// Moving a rule changes what the same values produce.
TEST(SettingRules, FollowTheClassicWriteOrderAndTheSettingMembers) {
    // The size limit before the sizes it clamps, the kind before the oversampling it may hold at
    // 1, the DPI before the sizes, the separation last.
    const std::vector<TSetting> classic{TSetting::Large,        TSetting::CrossEyed,
                                        TSetting::Kind,         TSetting::Blur,
                                        TSetting::DotIntensity, TSetting::DotColor,
                                        TSetting::Oversampling, TSetting::ObservDistance,
                                        TSetting::MaxDepth,     TSetting::MinDepth,
                                        TSetting::DPI,          TSetting::Height,
                                        TSetting::Width,        TSetting::Separation};
    std::vector<TSetting> order;
    for (const TSettingRule& rule : SettingRules()) {
        order.push_back(rule.id);
        // The lookup by id must give back this very row, compared by address, so that no id leads
        // to another setting's rule.
        EXPECT_EQ(SettingRule(rule.id), &rule) << rule.key;
    }
    EXPECT_EQ(order, classic);
    // These settings have a key but no rule, and the lookup says so with a null pointer. Callers
    // must therefore check the result unless they know that the setting has a rule.
    for (TSetting other : {TSetting::Paper, TSetting::Depth, TSetting::Texture, TSetting::Fit,
                           TSetting::ScaleTexture, TSetting::Guides})
        EXPECT_EQ(SettingRule(other), nullptr) << SettingKey(other);
}

TEST(SettingRules, KeysRoundTrip) {
    // Listed in the order of the enumeration, because the loop below uses each setting's number as
    // the index.
    const std::vector<std::string> keys{
        "large",         "cross-eyed",      "kind",      "blur",      "dot-intensity", "dot-color",
        "oversampling",  "observ-distance", "max-depth", "min-depth", "dpi",           "height",
        "width",         "separation",      "paper",     "depth",     "texture",       "fit",
        "scale-texture", "guides"};
    std::set<std::string> seen;
    // Guides is taken as the last setting. A setting added before it needs its key at the same
    // place in the list, or the index would run past the end.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(TSetting::Guides); ++i) {
        const auto setting = static_cast<TSetting>(i);
        const std::string key = SettingKey(setting);
        EXPECT_EQ(key, keys[i]);
        EXPECT_TRUE(seen.insert(key).second) << key;
        // Only some settings have a rule; for those, the key in the rule must be the same text as
        // the key by setting, and the id must lead back.
        if (const TSettingRule* rule = SettingRule(setting)) {
            EXPECT_EQ(rule->key, key);
            EXPECT_EQ(rule->id, setting);
        }
    }
}

// A value a rule's front-end field takes, as the command line or a keyword stores it.
void StoreFrontEndValue(const TSettingRule& rule, TSettingValues& values) {
    // The rule holds pointers to members, and a null one means that the setting has no field of
    // that type. The same function can thus fill the right field for whichever rule it is given.
    if (rule.whole) values.*rule.whole = 3;
    if (rule.distance) values.*rule.distance = 9.5;
    if (rule.flag) values.*rule.flag = true;
    // Takes the last choice, so a rule that stores choices must list at least one.
    if (rule.storeChoice) rule.storeChoice(values, rule.choices.back().ordinal);
}

TEST(SettingRules, EngineSideTakesTheFrontEndsField) {
    const TStereogramSettings settings;
    const TStereogramGeometry geometry = Resolve({}).geometry;
    for (const TSettingRule& rule : SettingRules()) {
        ASSERT_TRUE(rule.given && rule.write && rule.read) << rule.key;
        // A value that was not set must come out as nothing rather than as a default, or untouched
        // settings would be written too.
        EXPECT_EQ(rule.given(TSettingValues{}), std::nullopt) << rule.key;
        TSettingValues values;
        StoreFrontEndValue(rule, values);
        const std::optional<TSettingValue> given = rule.given(values);
        // The index tells which type the variant holds. A whole number such as 3 must arrive in
        // the same alternative that the engine reads back, and a distance such as 9.5 likewise,
        // since equality and std::get both depend on it.
        ASSERT_TRUE(given) << rule.key;
        // The value goes through the writer of the type the engine holds.
        EXPECT_EQ(given->index(), rule.read(settings, geometry).index()) << rule.key;
        // Nothing else is given.
        for (const TSettingRule& other : SettingRules()) {
            if (&other == &rule) continue;
            EXPECT_EQ(other.given(values), std::nullopt) << other.key;
        }
    }
}

TEST(SettingRules, WritingTheValueInForceKeepsTheSettings) {
    TStereogram engine;
    // The kind goes first, because some kinds hold the oversampling at 1 and the 3 below would
    // then be lost.
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(3);
    engine.SetBlur(TBlurType::blurMedium);
    engine.SetSizeLimit(TSizeLimit::slLarge);
    for (const TSettingRule& rule : SettingRules()) {
        if (rule.id == TSetting::Separation) continue; // rewrites the far depth, to the bit
        // A fresh copy for each rule, so that the write changes only the copy and one rule's
        // result cannot affect the next.
        TStereogramSettings settings = engine.Settings();
        rule.write(settings, engine.Read(rule), nullptr);
        EXPECT_EQ(settings, engine.Settings()) << rule.key;
    }
}

// Which writes derive the geometry anew, and which only go through when it can be derived.
TEST(SettingRules, RefreshTheGeometryAsTheClassicWriters) {
    const std::set<TSetting> update{TSetting::Kind, TSetting::Blur, TSetting::Oversampling,
                                    TSetting::Height, TSetting::Width};
    const std::set<TSetting> checked{TSetting::ObservDistance, TSetting::MaxDepth,
                                     TSetting::MinDepth, TSetting::DPI, TSetting::Separation};
    for (const TSettingRule& rule : SettingRules()) {
        // A rule in neither set must not refresh the geometry. That leaves the size limit,
        // cross-eyed viewing, the dot intensity and the dot colour.
        const TGeometryRefresh expected = update.contains(rule.id)    ? TGeometryRefresh::Update
                                          : checked.contains(rule.id) ? TGeometryRefresh::Checked
                                                                      : TGeometryRefresh::None;
        EXPECT_EQ(rule.refresh, expected) << rule.key;
    }
}

TEST(SettingRules, ReadAsTheClassicGetters) {
    // The setters are called in the rule table's order, so that later values are held by the limit
    // and the kind already in force.
    TStereogram engine;
    engine.SetSizeLimit(TSizeLimit::slLarge);
    engine.SetCrossEyed(true);
    engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
    engine.SetBlur(TBlurType::blurLight);
    engine.SetDotIntensity(30);
    engine.SetRandomDotColor(TRandomDotColorType::dctRGB);
    engine.SetOversampling(2);
    engine.SetObservDistance(15);
    engine.SetMax3Ddepth(13);
    engine.SetMin3Ddepth(6);
    engine.SetDPI(90);
    engine.SetHeight(500);
    engine.SetWidth(700);
    // The types matter as much as the numbers: variants that hold different alternatives compare
    // unequal. Choices are therefore widened to a 32-bit ordinal, and the size limit becomes a
    // flag. The separation is not set above but read from the engine, since it follows from the
    // geometry.
    const std::vector<std::pair<TSetting, TSettingValue>> classic{
        {TSetting::Large, engine.SizeLimit() == TSizeLimit::slLarge},
        {TSetting::CrossEyed, engine.CrossEyed()},
        {TSetting::Kind, std::int32_t{Ordinal(engine.StereoType())}},
        {TSetting::Blur, std::int32_t{Ordinal(engine.Blur())}},
        {TSetting::DotIntensity, engine.DotIntensity()},
        {TSetting::DotColor, std::int32_t{Ordinal(engine.RandomDotColor())}},
        {TSetting::Oversampling, engine.Oversampling()},
        {TSetting::ObservDistance, engine.ObservDistance()},
        {TSetting::MaxDepth, engine.Max3Ddepth()},
        {TSetting::MinDepth, engine.Min3Ddepth()},
        {TSetting::DPI, engine.DPI()},
        {TSetting::Height, engine.Height()},
        {TSetting::Width, engine.Width()},
        {TSetting::Separation, engine.Separation()},
    };
    for (const auto& [setting, value] : classic)
        EXPECT_EQ(engine.Read(*SettingRule(setting)), value) << SettingKey(setting);
    // The loop compares two ways of reading the engine, which could agree on a wrong value. This
    // line pins one of them to the number that was set.
    EXPECT_EQ(engine.Read(*SettingRule(TSetting::Oversampling)), TSettingValue{std::int32_t{2}});
}

// WriteInOrder's target that records the writes; the DPI it reads back is half the one written,
// as the DPI's writer may hold it, so that the sheet's last sides show where it was read.
struct TRecorder {
    std::vector<TWrite> writes;
    // Used when no DPI is written, and gives a sheet on its own its 72 DPI.
    std::int32_t dpi = limits::kDpi.initial;

    void Write(const TSettingRule& rule, const TSettingValue& value) {
        writes.emplace_back(rule.id, value);
        // A DPI of 300 reads back as 150, so sides computed from the value asked for and from the
        // value read back cannot be confused.
        if (rule.id == TSetting::DPI) dpi = std::get<std::int32_t>(value) / 2;
    }
    TSettingValue Read(const TSettingRule& rule) const {
        // WriteInOrder may read back nothing but the DPI; any other read fails the test that
        // caused it.
        EXPECT_EQ(rule.id, TSetting::DPI);
        return dpi;
    }
};

std::vector<TWrite> Writes(const TSettingValues& values) {
    TRecorder recorder;
    WriteInOrder(recorder, values);
    return recorder.writes;
}

TSettingValues EveryValue() {
    TSettingValues v;
    // False on purpose: the sheet test below needs a value to show that a paper overrides it.
    v.Large = false;
    v.CrossEyed = true;
    v.StereoType = TStereoGramType::sgtTextured;
    v.Blur = TBlurType::blurHeavy;
    v.DotIntensity = 40;
    v.RandomDotColor = TRandomDotColorType::dctRGB;
    v.Oversampling = 4;
    v.ObservDistance = 15.5;
    v.Max3Ddepth = 16.0;
    v.Min3Ddepth = 8.0;
    v.DPI = 300;
    v.Height = 500;
    v.Width = 700;
    v.Separation = 120;
    return v;
}

TEST(WriteOrder, EverySettingInTheClassicOrder) {
    const std::vector<TWrite> expected{
        {TSetting::Large, false},
        {TSetting::CrossEyed, true},
        {TSetting::Kind, std::int32_t{Ordinal(TStereoGramType::sgtTextured)}},
        {TSetting::Blur, std::int32_t{Ordinal(TBlurType::blurHeavy)}},
        {TSetting::DotIntensity, std::int32_t{40}},
        {TSetting::DotColor, std::int32_t{Ordinal(TRandomDotColorType::dctRGB)}},
        {TSetting::Oversampling, std::int32_t{4}},
        {TSetting::ObservDistance, 15.5},
        {TSetting::MaxDepth, 16.0},
        {TSetting::MinDepth, 8.0},
        {TSetting::DPI, std::int32_t{300}},
        {TSetting::Height, std::int32_t{500}},
        {TSetting::Width, std::int32_t{700}},
        {TSetting::Separation, std::int32_t{120}},
    };
    EXPECT_EQ(Writes(EveryValue()), expected);
    // With nothing set there is nothing to write, not even defaults.
    EXPECT_EQ(Writes({}), std::vector<TWrite>{});
    TSettingValues some;
    // Assigned before the kind but written after it: the table decides the order, not the order of
    // assignment. The unset settings between the two leave no trace.
    some.Width = 640;
    some.StereoType = TStereoGramType::sgtColoredDot;
    EXPECT_EQ(Writes(some),
              (std::vector<TWrite>{{TSetting::Kind, std::int32_t{Ordinal(some.StereoType.value())}},
                                   {TSetting::Width, std::int32_t{640}}}));
}

TEST(WriteOrder, ASheetGivesTheSidesAroundItsDpiAndTheLargeLimit) {
    TSettingValues v = EveryValue();
    v.Paper = PaperNamed("a4");
    ASSERT_TRUE(v.Paper);
    // Uses the same rounding as the code under test, so this test pins where and when the sides
    // are written; their pixel counts are pinned by the paper test. For A4 the height is 3508 at
    // 300 DPI and 1754 at 150.
    const auto pixels = [&](double inches, std::int32_t dpi) {
        return TSettingValue{PaperPixels(inches, dpi)};
    };
    // Two values of the request are overridden: Large goes from false to true, and the height of
    // 500 and width of 700 give way to the sheet's sides. The second pair of sides is needed
    // because the DPI's writer may not keep the value it is given.
    std::vector<TWrite> expected{
        {TSetting::Large, true},
        {TSetting::CrossEyed, true},
        {TSetting::Kind, std::int32_t{Ordinal(TStereoGramType::sgtTextured)}},
        {TSetting::Blur, std::int32_t{Ordinal(TBlurType::blurHeavy)}},
        {TSetting::DotIntensity, std::int32_t{40}},
        {TSetting::DotColor, std::int32_t{Ordinal(TRandomDotColorType::dctRGB)}},
        {TSetting::Oversampling, std::int32_t{4}},
        {TSetting::ObservDistance, 15.5},
        {TSetting::MaxDepth, 16.0},
        {TSetting::MinDepth, 8.0},
        // The sides at the DPI asked for, the DPI, then the sides at the DPI it became.
        {TSetting::Height, pixels(v.Paper->heightInches, 300)},
        {TSetting::Width, pixels(v.Paper->widthInches, 300)},
        {TSetting::DPI, std::int32_t{300}},
        {TSetting::Height, pixels(v.Paper->heightInches, 150)},
        {TSetting::Width, pixels(v.Paper->widthInches, 150)},
        {TSetting::Separation, std::int32_t{120}},
    };
    EXPECT_EQ(Writes(v), expected);

    // Without a DPI in the request no DPI is written, so the sides are not repeated and are
    // computed once, from the DPI already in force.
    TSettingValues sheetOnly;
    sheetOnly.Paper = v.Paper;
    EXPECT_EQ(Writes(sheetOnly),
              (std::vector<TWrite>{{TSetting::Large, true},
                                   {TSetting::Height, pixels(v.Paper->heightInches, 72)},
                                   {TSetting::Width, pixels(v.Paper->widthInches, 72)}}));
}

TEST(WriteOrder, TheEngineAndTheResolutionWriteAlike) {
    std::vector<TSettingValues> cases{EveryValue(), {}};
    TSettingValues sheet = EveryValue();
    sheet.Paper = PaperNamed("letter");
    // Leaves both sides to the sheet, unlike the test above, where the sheet has to displace
    // explicit ones.
    sheet.Height.reset();
    sheet.Width.reset();
    cases.push_back(sheet);
    // No kind is given, so the initial one decides what becomes of the oversampling of 5. The
    // width of 5000 gets past the classic limit only because Large is written first.
    TSettingValues fast;
    fast.Oversampling = 5;
    fast.Large = true;
    fast.Width = 5000;
    fast.DPI = 5;
    cases.push_back(fast);
    for (const TSettingValues& values : cases) {
        TStereogram engine;
        ApplySettings(engine, values);
        const TResolution resolution = Resolve(values);
        // The settings are compared as a whole, after whatever clamping and holding took place on
        // each side. The separation is checked apart, as it is part of the geometry and not of the
        // settings.
        EXPECT_EQ(engine.Settings(), resolution.settings);
        EXPECT_EQ(engine.Separation(), resolution.geometry.Separation);
    }
}

TEST(Kinds, EveryKindRendersItsRowsWithItsOwnRenderer) {
    // Functions are compared by address. The two textured kinds share one renderer, so what
    // separates them must lie elsewhere than in the row function.
    const std::vector<std::pair<TStereoGramType, void (*)(TRunContext&, TRowWorkspace&, int)>>
        renderers{{TStereoGramType::sgtFastRandomDot, RenderFastRandomDotRow},
                  {TStereoGramType::sgtColoredDot, RenderColoredDotRow},
                  {TStereoGramType::sgtRandomDotTextured, RenderTexturedRow},
                  {TStereoGramType::sgtTextured, RenderTexturedRow}};
    // Fails when a kind is added to the table without an entry here; the loop alone would pass it
    // over.
    ASSERT_EQ(renderers.size(), KindRules().size());
    for (const auto& [type, renderer] : renderers)
        EXPECT_EQ(KindRule(type).renderRow, renderer) << KindRule(type).name;
}

TEST(Kinds, EachHasItsCaptionsAndItsWindowPlace) {
    std::set<std::string> captions;
    std::vector<int> items;
    for (const TKindRule* kind : KindsInWindowOrder()) {
        EXPECT_TRUE(captions.insert(kind->caption).second) << kind->name;
        EXPECT_FALSE(std::string(kind->windowName).empty()) << kind->name;
        items.push_back(kind->windowItem);
    }
    // The places were collected in the order the kinds were returned, so this shows at once that
    // they are sorted, start at 0 and have no gap or repeat.
    EXPECT_EQ(items, (std::vector<int>{0, 1, 2, 3}));
    // The captions are C strings: EXPECT_EQ would compare their addresses, EXPECT_STREQ compares
    // the text.
    EXPECT_STREQ(KindRule(TStereoGramType::sgtColoredDot).caption, "coloured dots");
    EXPECT_STREQ(KindRule(TStereoGramType::sgtColoredDot).windowName, "Puntos Coloreados");
}

TEST(Kinds, SayWhatEachNeedsFromItsRow) {
    EXPECT_EQ(KindNeeds(KindRule(TStereoGramType::sgtFastRandomDot)),
              "fast-random-dot needs no texture (it makes its own dots)");
    EXPECT_EQ(KindNeeds(KindRule(TStereoGramType::sgtRandomDotTextured)),
              "random-dot-textured needs no texture (it makes its own random-dot texture)");
    EXPECT_EQ(KindNeeds(KindRule(TStereoGramType::sgtTextured)),
              "textured needs a texture, which it tiles");
    EXPECT_EQ(KindNeeds(KindRule(TStereoGramType::sgtColoredDot)),
              "colored-dot needs a colour picture of the depth picture's size and makes the "
              "output that size");
    // The full help is the four sentences above joined by semicolons, so a change to one kind's
    // wording has to be made in both places of this test.
    EXPECT_EQ(KindNeedsHelp(),
              "fast-random-dot needs no texture (it makes its own dots); random-dot-textured "
              "needs no texture (it makes its own random-dot texture); textured needs a "
              "texture, which it tiles; colored-dot needs a colour picture of the depth "
              "picture's size and makes the output that size");
    // Names only the kinds that take a second picture, with the word each uses for it.
    EXPECT_EQ(KindPicturesHelp(), "texture picture for textured, colour picture for colored-dot");
    // The predicate picks the kinds and the function joins their names: two with "and", more with
    // commas and "and" before the last, none as an empty string. Here it selects the kinds that do
    // not take oversampling.
    EXPECT_EQ(KindNames([](const TKindRule& kind) { return !kind.oversampling; }),
              "fast-random-dot and colored-dot");
    EXPECT_EQ(KindNames([](const TKindRule&) { return true; }),
              "fast-random-dot, random-dot-textured, textured and colored-dot");
    EXPECT_EQ(KindNames([](const TKindRule&) { return false; }), "");
}

// The setting descriptions name the kinds from the kind rows.
TEST(Kinds, SettingDescriptionsNameThemFromTheRows) {
    // Searches for the joined kind names inside the description, so the text around them can
    // change freely while the list must keep matching the kinds' rows.
    EXPECT_NE(SettingRule(TSetting::Oversampling)
                  ->description.find("always 1 for fast-random-dot and colored-dot"),
              std::string::npos);
    // The DPI is in this list beside the two sides, as its description carries the same note about
    // the depth picture.
    for (TSetting side : {TSetting::Width, TSetting::Height, TSetting::DPI})
        EXPECT_NE(SettingRule(side)->description.find("; colored-dot: the depth picture's"),
                  std::string::npos)
            << SettingKey(side);
}

} // namespace
} // namespace dotforge
