// The settings as front ends present them, and the one order they are written in.

#include "engine/SettingRules.h"

#include "engine/Kinds.h"
#include "engine/Stereogram.h"

#include "WriteOrder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dotforge {

namespace {

using limits::TWholeRange;

std::string Text(std::int32_t value) {
    return std::to_string(value);
}

// Distances are initialised with whole numbers of inches; printed without a fraction.
std::string Text(double value) {
    return std::to_string(static_cast<long long>(value));
}

std::string RangeText(const TWholeRange& range) {
    return Text(range.low) + ".." + Text(range.high);
}

std::string Default(const std::string& initial) {
    return " (default " + initial + ")";
}

// The ordinal comes from the rule's own list of choices, so it always names a member.
template <class E, std::optional<E> TSettingValues::*Field, std::optional<E> (*FromOrdinal)(int)>
void StoreChoice(TSettingValues& values, int ordinal) {
    values.*Field = FromOrdinal(ordinal).value();
}

template <class E, std::optional<E> TSettingValues::*Field, std::optional<E> (*FromOrdinal)(int)>
TSettingRule Choice(TSetting id, std::string property, std::vector<TSettingChoice> choices,
                    E initialValue, const std::string& meaning) {
    std::string initial;
    for (const TSettingChoice& choice : choices)
        if (choice.ordinal == Ordinal(initialValue)) initial = choice.name;
    TSettingRule rule{id,
                      SettingKey(id),
                      std::move(property),
                      TSettingType::Choice,
                      "",
                      std::move(choices),
                      initial,
                      meaning + Default(initial)};
    rule.storeChoice = StoreChoice<E, Field, FromOrdinal>;
    return rule;
}

TSettingRule Whole(TSetting id, std::string property, std::string unit,
                   std::optional<std::int32_t> TSettingValues::*field, std::int32_t initial,
                   std::string description) {
    TSettingRule rule{
        id, SettingKey(id), std::move(property),   TSettingType::Whole, std::move(unit),
        {}, Text(initial),  std::move(description)};
    rule.whole = field;
    return rule;
}

// A whole number with a fixed range, which gives its initial value too.
TSettingRule WholeInRange(TSetting id, std::string property, std::string unit,
                          std::optional<std::int32_t> TSettingValues::*field,
                          const TWholeRange& range, std::string description,
                          std::optional<std::int32_t> largeHigh = std::nullopt) {
    TSettingRule rule = Whole(id, std::move(property), std::move(unit), field, range.initial,
                              std::move(description));
    rule.range = range;
    rule.largeHigh = largeHigh;
    return rule;
}

TSettingRule Distance(TSetting id, std::string property,
                      std::optional<double> TSettingValues::*field, double initial,
                      const std::string& meaning) {
    TSettingRule rule{id,
                      SettingKey(id),
                      std::move(property),
                      TSettingType::Distance,
                      "inches",
                      {},
                      Text(initial),
                      meaning + ", inches" + Default(Text(initial))};
    rule.distance = field;
    return rule;
}

std::string LargeNote(const TWholeRange& large) {
    return "; up to " + Text(large.high) + " under the large size limit";
}

TSettingRule Flag(TSetting id, std::string property, std::optional<bool> TSettingValues::*field,
                  std::string description) {
    TSettingRule rule{id, SettingKey(id), std::move(property),   TSettingType::Flag, "",
                      {}, "off",          std::move(description)};
    rule.flag = field;
    return rule;
}

// In the order of the window's radio items, as the help lists them.
std::vector<TSettingChoice> KindChoices() {
    std::vector<TKindRule> kinds = KindRules();
    std::sort(kinds.begin(), kinds.end(),
              [](const TKindRule& a, const TKindRule& b) { return a.windowItem < b.windowItem; });
    std::vector<TSettingChoice> choices;
    for (const TKindRule& kind : kinds)
        choices.push_back({kind.name, Ordinal(kind.type)});
    return choices;
}

std::vector<TSettingRule> MakeRules() {
    using namespace limits;
    const TStereogramSettings initial;
    const std::int32_t initialSeparation = ResolveAsIs(initial).geometry.Separation;
    return {
        Flag(TSetting::Large, "SizeLimit", &TSettingValues::Large,
             "Large size limit, for prints: width and height up to " + Text(kLargeWidth.high) +
                 " each and " + std::to_string(kLargePixels) +
                 " pixels in all, instead of the classic " + Text(kWidth.high) + " x " +
                 Text(kHeight.high)),
        Flag(TSetting::CrossEyed, "CrossEyed", &TSettingValues::CrossEyed,
             "For viewing cross-eyed: near and far swap, as if every depth value v were 255 - v"),
        Choice<TStereoGramType, &TSettingValues::StereoType, StereoGramTypeFromOrdinal>(
            TSetting::Kind, "StereoType", KindChoices(), initial.StereoType, "Kind of stereogram"),
        Choice<TBlurType, &TSettingValues::Blur, BlurTypeFromOrdinal>(
            TSetting::Blur, "Blur",
            {{"none", Ordinal(TBlurType::blurNone)},
             {"light", Ordinal(TBlurType::blurLight)},
             {"medium", Ordinal(TBlurType::blurMedium)},
             {"heavy", Ordinal(TBlurType::blurHeavy)}},
            initial.Blur, "Random jitter added to every separation"),
        WholeInRange(TSetting::DotIntensity, "DotIntensity", "", &TSettingValues::DotIntensity,
                     kDotIntensity,
                     "Black-and-white dots: N+1 in 100 new dots are black; " +
                         RangeText(kDotIntensity) + ", clamped" +
                         Default(Text(kDotIntensity.initial))),
        Choice<TRandomDotColorType, &TSettingValues::RandomDotColor, RandomDotColorTypeFromOrdinal>(
            TSetting::DotColor, "RandomDotColor",
            {{"bw", Ordinal(TRandomDotColorType::dctBlackWhite)},
             {"rgb", Ordinal(TRandomDotColorType::dctRGB)}},
            initial.RandomDotColor, "Random dots in black and white or in colour"),
        WholeInRange(TSetting::Oversampling, "Oversampling", "", &TSettingValues::Oversampling,
                     kOversampling,
                     "Columns computed per output pixel by the textured kinds; " +
                         RangeText(kOversampling) +
                         ", clamped; always 1 for fast-random-dot and colored-dot" +
                         Default(Text(kOversampling.initial))),
        Distance(TSetting::ObservDistance, "ObservDistance", &TSettingValues::ObservDistance,
                 kInitialObservDistance, "Viewing distance in front of the picture"),
        Distance(TSetting::MaxDepth, "Max3Ddepth", &TSettingValues::Max3Ddepth, kInitialMax3Ddepth,
                 "Distance of the far plane (black) behind the picture"),
        Distance(TSetting::MinDepth, "Min3Ddepth", &TSettingValues::Min3Ddepth, kInitialMin3Ddepth,
                 "Distance behind the picture that white approaches"),
        WholeInRange(
            TSetting::DPI, "DPI", "pixels per inch", &TSettingValues::DPI, kDpi,
            "Output pixels per inch; below " + Text(kDpi.low) + " gives " + Text(kDpi.belowLow) +
                ". Written before the width and height: when larger than the width or height "
                "in force then (the initial " +
                Text(kWidth.initial) + " x " + Text(kHeight.initial) +
                ", grown to a larger depth picture's size; colored-dot: the depth picture's "
                "size), it becomes half that side, which ends below " +
                Text(kDpi.low) + " for a side under " + Text(2 * kDpi.low) + " pixels" +
                Default(Text(kDpi.initial))),
        WholeInRange(
            TSetting::Height, "Height", "pixels", &TSettingValues::Height, kHeight,
            "Output height in pixels; " + RangeText(kHeight) + ", below " + Text(kHeight.low) +
                " gives " + Text(kHeight.belowLow) + LargeNote(kLargeHeight) + " (default " +
                Text(kHeight.initial) +
                ", or the depth picture's height when taller, within the limit; a taller depth "
                "picture is cropped around its centre; colored-dot: the depth picture's "
                "height)",
            kLargeHeight.high),
        WholeInRange(
            TSetting::Width, "Width", "pixels", &TSettingValues::Width, kWidth,
            "Output width in pixels; " + RangeText(kWidth) + ", below " + Text(kWidth.low) +
                " gives " + Text(kWidth.belowLow) + LargeNote(kLargeWidth) + " (default " +
                Text(kWidth.initial) +
                ", or the depth picture's width when wider, within the limit; a wider depth "
                "picture is cropped around its centre; colored-dot: the depth picture's "
                "width)",
            kLargeWidth.high),
        Whole(TSetting::Separation, "Separation", "pixels", &TSettingValues::Separation,
              initialSeparation,
              "Pattern width at the far plane, from 1 to below 2.5 x DPI; sets the far depth to "
              "match, and the near depth to 5 inches less when it would lie beyond (default: "
              "from the distances, " +
                  Text(initialSeparation) + ")"),
    };
}

} // namespace

const std::vector<TSettingRule>& SettingRules() {
    static const std::vector<TSettingRule> rules = MakeRules();
    return rules;
}

const char* SettingKey(TSetting setting) {
    switch (setting) {
    case TSetting::Large:
        return "large";
    case TSetting::CrossEyed:
        return "cross-eyed";
    case TSetting::Kind:
        return "kind";
    case TSetting::Blur:
        return "blur";
    case TSetting::DotIntensity:
        return "dot-intensity";
    case TSetting::DotColor:
        return "dot-color";
    case TSetting::Oversampling:
        return "oversampling";
    case TSetting::ObservDistance:
        return "observ-distance";
    case TSetting::MaxDepth:
        return "max-depth";
    case TSetting::MinDepth:
        return "min-depth";
    case TSetting::DPI:
        return "dpi";
    case TSetting::Height:
        return "height";
    case TSetting::Width:
        return "width";
    case TSetting::Separation:
        return "separation";
    case TSetting::Paper:
        return "paper";
    case TSetting::Depth:
        return "depth";
    case TSetting::Texture:
        return "texture";
    case TSetting::Fit:
        return "fit";
    case TSetting::ScaleTexture:
        return "scale-texture";
    case TSetting::Guides:
        return "guides";
    }
    return "";
}

std::int32_t PaperPixels(double inches, std::int32_t dpi) {
    return static_cast<std::int32_t>(std::lround(inches * dpi));
}

namespace {

// The engine's writers, for WriteInOrder.
struct TEngineWrites {
    TStereogram& engine;

    void SizeLimit(TSizeLimit value) { engine.SetSizeLimit(value); }
    void CrossEyed(bool value) { engine.SetCrossEyed(value); }
    void StereoType(TStereoGramType value) { engine.SetStereoType(value); }
    void Blur(TBlurType value) { engine.SetBlur(value); }
    void DotIntensity(std::int32_t value) { engine.SetDotIntensity(value); }
    void RandomDotColor(TRandomDotColorType value) { engine.SetRandomDotColor(value); }
    void Oversampling(std::int32_t value) { engine.SetOversampling(value); }
    void ObservDistance(double value) { engine.SetObservDistance(value); }
    void Max3Ddepth(double value) { engine.SetMax3Ddepth(value); }
    void Min3Ddepth(double value) { engine.SetMin3Ddepth(value); }
    void DPI(std::int32_t value) { engine.SetDPI(value); }
    std::int32_t DPI() const { return engine.DPI(); }
    void Height(std::int32_t value) { engine.SetHeight(value); }
    void Width(std::int32_t value) { engine.SetWidth(value); }
    void Separation(std::int32_t value) { engine.SetSeparation(value); }
};

} // namespace

void TakeColoredDotDepthSize(TStereogram& engine) {
    if (!KindRule(engine.StereoType()).sizesToDepth) return;
    if (engine.Width() != engine.DepthMap().Width()) engine.SetWidth(engine.DepthMap().Width());
    if (engine.Height() != engine.DepthMap().Height()) engine.SetHeight(engine.DepthMap().Height());
}

void ApplySettings(TStereogram& engine, const TSettingValues& values) {
    TEngineWrites writes{engine};
    WriteInOrder(writes, values);
}

} // namespace dotforge
