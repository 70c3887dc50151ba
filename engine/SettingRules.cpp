// The settings as front ends present them, and the one order they are written in.

#include "engine/SettingRules.h"

#include "engine/Kinds.h"
#include "engine/Stereogram.h"

#include "SettingWriters.h"
#include "WriteOrder.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

namespace dotforge {

namespace {

using limits::TWholeRange;

// A setting's value in the engine's terms and back: choices by their ordinal, the size limit as
// the large flag.
TSettingValue ToValue(bool value) {
    // Flags take the bool alternative, which FromValue reads back with std::get, so each overload
    // here must agree with the matching branch there.
    return value;
}
TSettingValue ToValue(std::int32_t value) {
    return value;
}
TSettingValue ToValue(double value) {
    return value;
}
// A non-template overload wins over the enum template below, so the size limit travels as a bool
// and not as an ordinal. The Large row needs this: its field in TSettingValues is a bool while the
// engine's field is a TSizeLimit, and both sides must meet in the same alternative. A given true
// becomes slLarge in FromValue, and slLarge reads back as true.
TSettingValue ToValue(TSizeLimit value) {
    return value == TSizeLimit::slLarge;
}
template <class E>
requires std::is_enum_v<E> TSettingValue ToValue(E value) {
    // The braces fix the alternative to int32_t, the one FromValue takes ordinals from, and stop
    // the build if Ordinal ever returned a wider type.
    return std::int32_t{Ordinal(value)};
}

// The inverse of ToValue, with the target type choosing the alternative to read. The size limit is
// tested before the enums in general, since the ordinal branch would look for an int32_t where
// ToValue put a bool. std::get raises std::bad_variant_access when the value holds another
// alternative, so a rule must be handed values of its own type.
template <class T>
T FromValue(const TSettingValue& value) {
    if constexpr (std::is_same_v<T, TSizeLimit>)
        return std::get<bool>(value) ? TSizeLimit::slLarge : TSizeLimit::slClassic;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(std::get<std::int32_t>(value));
    else
        return std::get<T>(value);
}

// The type of the value a writer takes.
template <class Writer>
struct TWriterValue;
// Deduces T from a writer's signature, so that Clamped can convert the value before the call. The
// primary template stays undefined: a writer with a different parameter list, or one declared
// noexcept, matches neither specialisation and does not compile.
template <class T>
struct TWriterValue<void (*)(TStereogramSettings&, T)> {
    using type = T;
};
// The same for writers that also take the geometry step.
template <class T>
struct TWriterValue<void (*)(TStereogramSettings&, T, TGeometryStep*)> {
    using type = T;
};

// Turns one optional field of the front end's values into a setting value, or nothing when the
// front end left it out.
template <auto ValuesField>
std::optional<TSettingValue> Given(const TSettingValues& values) {
    const auto& field = values.*ValuesField;
    // Tests whether the field is filled, not what it holds: a flag given as false still yields a
    // value, and so does a number given as 0.
    if (!field) return std::nullopt;
    return ToValue(*field);
}

// The geometry parameter is unused; it is there so that Read and ReadDerived share a signature and
// either can serve as a rule's read function.
template <auto SettingsField>
TSettingValue Read(const TStereogramSettings& settings, const TStereogramGeometry&) {
    return ToValue(settings.*SettingsField);
}

// The counterpart of Read for a setting whose current value is held in the geometry instead of the
// settings.
template <auto GeometryField>
TSettingValue ReadDerived(const TStereogramSettings&, const TStereogramGeometry& geometry) {
    return ToValue(geometry.*GeometryField);
}

// A value written as it is.
template <auto SettingsField>
void Assign(TStereogramSettings& settings, const TSettingValue& value, TGeometryStep*) {
    using T = std::remove_reference_t<decltype(settings.*SettingsField)>;
    // T is the field's own type, so an ordinal comes back as the right enum and the large flag as
    // a TSizeLimit. Nothing is checked or clamped on this path.
    settings.*SettingsField = FromValue<T>(value);
}

// A whole number clamped to its range: a writer for Stored.
template <auto SettingsField, const TWholeRange& Range>
void ClampedTo(TStereogramSettings& settings, std::int32_t value) {
    // Field and range are template arguments, which leaves a plain function of settings and value.
    // That is the two-parameter shape TWriterValue recognises, so this can stand wherever an
    // engine writer can.
    settings.*SettingsField = Range.Clamp(value);
}

// A value written through a writer: ClampedTo, or one of the engine's (SettingWriters.h).
template <auto Writer>
void Clamped(TStereogramSettings& settings, const TSettingValue& value, TGeometryStep* step) {
    using T = typename TWriterValue<decltype(Writer)>::type;
    // Writers come in two shapes. Only those with a third parameter can be called with the step,
    // so this test passes it to them and leaves it out for the others; the branch not taken is
    // never instantiated.
    if constexpr (std::is_invocable_v<decltype(Writer), TStereogramSettings&, T, TGeometryStep*>)
        Writer(settings, FromValue<T>(value), step);
    else
        Writer(settings, FromValue<T>(value));
}

// The engine's side of a setting held in a field of the settings: its field in TSettingValues,
// its field in TStereogramSettings, and its writer (nothing: the value is written as it is).
template <auto ValuesField, auto SettingsField, auto Writer = nullptr>
struct Stored {
    // Rule looks at this member pointer's type to decide where a front end stores the value, and
    // StoreChoice writes through it.
    static constexpr auto field = ValuesField;
    static constexpr auto given = Given<ValuesField>;
    static constexpr auto read = Read<SettingsField>;
    // Gives every setting the same write signature, whatever its writer looks like, so that Rule
    // can put it in the table.
    static void Write(TStereogramSettings& settings, const TSettingValue& value,
                      TGeometryStep* step) {
        // Without a writer the template argument is nullptr, whose type has no TWriterValue. The
        // test must therefore be made at compile time: Clamped<nullptr> would not build.
        if constexpr (std::is_null_pointer_v<decltype(Writer)>)
            Assign<SettingsField>(settings, value, step);
        else
            Clamped<Writer>(settings, value, step);
    }
};

// A setting the geometry holds, whose writer works out the settings that give it.
template <auto ValuesField, auto GeometryField, auto Writer>
struct Derived {
    // Has the same four members as Stored, which is all that Rule asks of a Side.
    static constexpr auto field = ValuesField;
    static constexpr auto given = Given<ValuesField>;
    // Reading and writing go to different places: the writer changes settings, while the value is
    // read from the geometry. A read therefore shows what the geometry holds, not a copy of the
    // number last written.
    static constexpr auto read = ReadDerived<GeometryField>;
    static void Write(TStereogramSettings& settings, const TSettingValue& value,
                      TGeometryStep* step) {
        Clamped<Writer>(settings, value, step);
    }
};

// What a rule's row names besides its words and its engine side: the setting, its key, the
// engine's name for it, what a write does to the geometry and its place in the geometry report.
struct TRow {
    TSetting id;
    const char* key;
    const char* property;
    TGeometryRefresh refresh;
    // Independent of the row's position in the table: the width stands next to last in MakeRules
    // but has place 1.
    int reportPlace;
    // Both null unless the row gives them. The large flag's row does, with the word for off
    // (classic) first and the word for on second.
    std::array<const char*, 2> reportNames{};
    // The side of a paper sheet this setting corresponds to, set for width and height; null for
    // settings that have none.
    double TPaperSize::*sheetSide = nullptr;
};

// Joins the three sources of a rule: the row's names, the words passed as arguments, and the
// functions of Side. The helpers below go through it and then add what is particular to their
// type, such as choices or a range.
template <class Side>
TSettingRule Rule(const TRow& row, TSettingType type, std::string unit, std::string initial,
                  std::string description) {
    // Filled by position, so the order must follow the members of TSettingRule; the empty braces
    // keep the place of one that is left at its default here. Inserting or moving a member there
    // shifts the values after it.
    TSettingRule rule{row.id,          row.key, row.property,       type,
                      std::move(unit), {},      std::move(initial), std::move(description)};
    // Where a front end stores a value: the field itself, or a choice's ordinal (Choice).
    using TField = std::remove_cvref_t<decltype(std::declval<TSettingValues&>().*Side::field)>;
    // At most one of whole, distance and flag is set. A choice's field is an optional enum and
    // matches none of them, so a front end stores it through storeChoice instead.
    if constexpr (std::is_same_v<TField, std::optional<std::int32_t>>)
        rule.whole = Side::field;
    else if constexpr (std::is_same_v<TField, std::optional<double>>)
        rule.distance = Side::field;
    else if constexpr (std::is_same_v<TField, std::optional<bool>>)
        rule.flag = Side::field;
    rule.given = Side::given;
    rule.write = Side::Write;
    rule.read = Side::read;
    rule.refresh = row.refresh;
    rule.sheetSide = row.sheetSide;
    rule.reportPlace = row.reportPlace;
    rule.reportNames = row.reportNames;
    return rule;
}

std::string Text(std::int32_t value) {
    return std::to_string(value);
}

// Distances are initialised with whole numbers of inches; printed without a fraction.
std::string Text(double value) {
    // As C++20 defines it, std::to_string on the double itself would print 20 as 20.000000. The
    // cast cuts toward zero, so an initial distance of 2.5 would be shown as 2.
    return std::to_string(static_cast<long long>(value));
}

std::string RangeText(const TWholeRange& range) {
    return Text(range.low) + ".." + Text(range.high);
}

std::string Default(const std::string& initial) {
    return " (default " + initial + ")";
}

// The ordinal comes from the rule's own list of choices, so it always names a member.
template <auto Field, auto FromOrdinal>
void StoreChoice(TSettingValues& values, int ordinal) {
    // Each instance has the field and the enum conversion built in, so callers need only an
    // ordinal. For an ordinal without a member, value() raises std::bad_optional_access and the
    // field keeps what it had.
    values.*Field = FromOrdinal(ordinal).value();
}

template <class Side, auto FromOrdinal, class E>
TSettingRule Choice(const TRow& row, std::vector<TSettingChoice> choices, E initialValue,
                    const std::string& meaning) {
    // The initial value's name is looked up in the choices themselves, so help and table use the
    // same word. If no choice has that ordinal the name stays empty, and the description ends in
    // an empty default; the list must contain the initial value.
    std::string initial;
    for (const TSettingChoice& choice : choices)
        if (choice.ordinal == Ordinal(initialValue)) initial = choice.name;
    // The name is copied, not moved, because Default reads it in the same call and the order in
    // which arguments are evaluated is not fixed.
    TSettingRule rule =
        Rule<Side>(row, TSettingType::Choice, "", initial, meaning + Default(initial));
    // Moved only now that the search for the initial name is done with the list.
    rule.choices = std::move(choices);
    rule.storeChoice = StoreChoice<Side::field, FromOrdinal>;
    return rule;
}

// Leaves the rule's range unset. The separation uses it directly, as its upper bound depends on
// the DPI and cannot be stated as a constant.
template <class Side>
TSettingRule Whole(const TRow& row, std::string unit, std::int32_t initial,
                   std::string description) {
    return Rule<Side>(row, TSettingType::Whole, std::move(unit), Text(initial),
                      std::move(description));
}

// A whole number with a fixed range, which gives its initial value too.
template <class Side>
TSettingRule WholeInRange(const TRow& row, std::string unit, const TWholeRange& range,
                          std::string description,
                          std::optional<std::int32_t> largeHigh = std::nullopt) {
    // The initial value shown comes from the range, so the two cannot drift apart.
    TSettingRule rule = Whole<Side>(row, std::move(unit), range.initial, std::move(description));
    rule.range = range;
    // The upper bound that replaces the range's own under the large size limit; given for width
    // and height, and empty where the size limit changes nothing.
    rule.largeHigh = largeHigh;
    return rule;
}

// Sets no range: the distance rows have no writer either, so their values reach the settings as
// given.
template <class Side>
TSettingRule Distance(const TRow& row, double initial, const std::string& meaning) {
    return Rule<Side>(row, TSettingType::Distance, "inches", Text(initial),
                      meaning + ", inches" + Default(Text(initial)));
}

std::string LargeNote(const TWholeRange& large) {
    return "; up to " + Text(large.high) + " under the large size limit";
}

template <class Side>
TSettingRule Flag(const TRow& row, std::string description) {
    // The word off is fixed here and not read from the initial settings, so this helper suits only
    // flags that start out false.
    return Rule<Side>(row, TSettingType::Flag, "", "off", std::move(description));
}

// In the order of the window's radio items, as the help lists them.
std::vector<TSettingChoice> KindChoices() {
    // Built from the kind rules, so a kind added there appears among the choices without a change
    // here.
    std::vector<TSettingChoice> choices;
    for (const TKindRule* kind : KindsInWindowOrder())
        choices.push_back({kind->name, Ordinal(kind->type)});
    return choices;
}

// The kinds that hold oversampling at 1, and those that take the depth picture's size.
std::string KindsWithoutOversampling() {
    // Asks the kind rules instead of listing names, which keeps the help text in step with the
    // kinds' behaviour.
    return KindNames([](const TKindRule& kind) { return !kind.oversampling; });
}

std::string KindsSizedToDepth() {
    return KindNames([](const TKindRule& kind) { return kind.sizesToDepth; });
}

// Builds the table, one row per engine setting. Row order matters: DPI stands before height and
// width, as its description tells the user it is written. The designated initialisers must follow
// the member order of TRow, and members left out take their defaults there. Numbers in the
// descriptions come from the same limits the rules carry, so changing a limit changes the help as
// well.
std::vector<TSettingRule> MakeRules() {
    using namespace limits;
    using TRefresh = TGeometryRefresh;
    using V = TSettingValues;
    using S = TStereogramSettings;
    // Default-constructed settings supply the initial choice values named in the rows.
    const TStereogramSettings initial;
    // The initial separation is not a constant: it follows from the other initial settings, so
    // they are resolved once to get the number the help shows.
    const std::int32_t initialSeparation = ResolveAsIs(initial).geometry.Separation;
    return {
        Flag<Stored<&V::Large, &S::SizeLimit>>(
            {.id = TSetting::Large,
             .key = "large",
             .property = "SizeLimit",
             .refresh = TRefresh::None,
             .reportPlace = kReportPrint,
             .reportNames = {"classic", "large"}},
            "Large size limit, for prints: width and height up to " + Text(kLargeWidth.high) +
                " each and " + std::to_string(kLargePixels) +
                " pixels in all, instead of the classic " + Text(kWidth.high) + " x " +
                Text(kHeight.high)),
        Flag<Stored<&V::CrossEyed, &S::CrossEyed>>(
            {.id = TSetting::CrossEyed,
             .key = "cross-eyed",
             .property = "CrossEyed",
             .refresh = TRefresh::None,
             .reportPlace = kReportGuides + 10},
            "For viewing cross-eyed: near and far swap, as if every depth value v were 255 - v"),
        Choice<Stored<&V::StereoType, &S::StereoType, writers::StereoType>,
               StereoGramTypeFromOrdinal>({.id = TSetting::Kind,
                                           .key = "kind",
                                           .property = "StereoType",
                                           .refresh = TRefresh::Update,
                                           .reportPlace = 9},
                                          KindChoices(), initial.StereoType, "Kind of stereogram"),
        Choice<Stored<&V::Blur, &S::Blur>, BlurTypeFromOrdinal>(
            {.id = TSetting::Blur,
             .key = "blur",
             .property = "Blur",
             .refresh = TRefresh::Update,
             .reportPlace = 10},
            {{"none", Ordinal(TBlurType::blurNone)},
             {"light", Ordinal(TBlurType::blurLight)},
             {"medium", Ordinal(TBlurType::blurMedium)},
             {"heavy", Ordinal(TBlurType::blurHeavy)}},
            initial.Blur, "Random jitter added to every separation"),
        WholeInRange<
            Stored<&V::DotIntensity, &S::DotIntensity, ClampedTo<&S::DotIntensity, kDotIntensity>>>(
            {.id = TSetting::DotIntensity,
             .key = "dot-intensity",
             .property = "DotIntensity",
             .refresh = TRefresh::None,
             .reportPlace = 12},
            "", kDotIntensity,
            "Black-and-white dots: N+1 in 100 new dots are black; " + RangeText(kDotIntensity) +
                ", clamped" + Default(Text(kDotIntensity.initial))),
        Choice<Stored<&V::RandomDotColor, &S::RandomDotColor>, RandomDotColorTypeFromOrdinal>(
            {.id = TSetting::DotColor,
             .key = "dot-color",
             .property = "RandomDotColor",
             .refresh = TRefresh::None,
             .reportPlace = 11},
            {{"bw", Ordinal(TRandomDotColorType::dctBlackWhite)},
             {"rgb", Ordinal(TRandomDotColorType::dctRGB)}},
            initial.RandomDotColor, "Random dots in black and white or in colour"),
        WholeInRange<Stored<&V::Oversampling, &S::Oversampling, writers::Oversampling>>(
            {.id = TSetting::Oversampling,
             .key = "oversampling",
             .property = "Oversampling",
             .refresh = TRefresh::Update,
             .reportPlace = 4},
            "", kOversampling,
            "Columns computed per output pixel by the textured kinds; " + RangeText(kOversampling) +
                ", clamped; always 1 for " + KindsWithoutOversampling() +
                Default(Text(kOversampling.initial))),
        Distance<Stored<&V::ObservDistance, &S::ObservDistance>>(
            {.id = TSetting::ObservDistance,
             .key = "observ-distance",
             .property = "ObservDistance",
             .refresh = TRefresh::Checked,
             .reportPlace = 5},
            kInitialObservDistance, "Viewing distance in front of the picture"),
        Distance<Stored<&V::Max3Ddepth, &S::Max3Ddepth>>(
            {.id = TSetting::MaxDepth,
             .key = "max-depth",
             .property = "Max3Ddepth",
             .refresh = TRefresh::Checked,
             .reportPlace = 6},
            kInitialMax3Ddepth, "Distance of the far plane (black) behind the picture"),
        Distance<Stored<&V::Min3Ddepth, &S::Min3Ddepth>>(
            {.id = TSetting::MinDepth,
             .key = "min-depth",
             .property = "Min3Ddepth",
             .refresh = TRefresh::Checked,
             .reportPlace = 7},
            kInitialMin3Ddepth, "Distance behind the picture that white approaches"),
        WholeInRange<Stored<&V::DPI, &S::DPI, writers::DPI>>(
            {.id = TSetting::DPI,
             .key = "dpi",
             .property = "DPI",
             .refresh = TRefresh::Checked,
             .reportPlace = 3},
            "pixels per inch", kDpi,
            "Output pixels per inch; below " + Text(kDpi.low) + " gives " + Text(kDpi.belowLow) +
                ". Written before the width and height: when larger than the width or height "
                "in force then (the initial " +
                Text(kWidth.initial) + " x " + Text(kHeight.initial) +
                ", grown to a larger depth picture's size; " + KindsSizedToDepth() +
                ": the depth picture's size), it becomes half that side, which ends below " +
                Text(kDpi.low) + " for a side under " + Text(2 * kDpi.low) + " pixels" +
                Default(Text(kDpi.initial))),
        WholeInRange<Stored<&V::Height, &S::Height, writers::Height>>(
            {.id = TSetting::Height,
             .key = "height",
             .property = "Height",
             .refresh = TRefresh::Update,
             .reportPlace = 2,
             .sheetSide = &TPaperSize::heightInches},
            "pixels", kHeight,
            "Output height in pixels; " + RangeText(kHeight) + ", below " + Text(kHeight.low) +
                " gives " + Text(kHeight.belowLow) + LargeNote(kLargeHeight) + " (default " +
                Text(kHeight.initial) +
                ", or the depth picture's height when taller, within the limit; a taller depth "
                "picture is cropped around its centre; " +
                KindsSizedToDepth() + ": the depth picture's height)",
            kLargeHeight.high),
        WholeInRange<Stored<&V::Width, &S::Width, writers::Width>>(
            {.id = TSetting::Width,
             .key = "width",
             .property = "Width",
             .refresh = TRefresh::Update,
             .reportPlace = 1,
             .sheetSide = &TPaperSize::widthInches},
            "pixels", kWidth,
            "Output width in pixels; " + RangeText(kWidth) + ", below " + Text(kWidth.low) +
                " gives " + Text(kWidth.belowLow) + LargeNote(kLargeWidth) + " (default " +
                Text(kWidth.initial) +
                ", or the depth picture's width when wider, within the limit; a wider depth "
                "picture is cropped around its centre; " +
                KindsSizedToDepth() + ": the depth picture's width)",
            kLargeWidth.high),
        Whole<Derived<&V::Separation, &TStereogramGeometry::Separation, writers::Separation>>(
            {.id = TSetting::Separation,
             .key = "separation",
             .property = "Separation",
             .refresh = TRefresh::Checked,
             .reportPlace = 8},
            "pixels", initialSeparation,
            "Pattern width at the far plane, from 1 to below 2.5 x DPI; sets the far depth to "
            "match, and the near depth to 5 inches less when it would lie beyond (default: "
            "from the distances, " +
                Text(initialSeparation) + ")"),
    };
}

// The keys of what a render takes besides the engine's settings.
struct TOtherKey {
    TSetting id;
    const char* key;
};

// These settings have no row in MakeRules, so SettingKey finds their keys here. A setting should
// stand in one table only, since the rules are searched first.
constexpr TOtherKey kOtherKeys[] = {
    {TSetting::Paper, "paper"},
    {TSetting::Depth, "depth"},
    {TSetting::Texture, "texture"},
    {TSetting::Fit, "fit"},
    {TSetting::ScaleTexture, "scale-texture"},
    {TSetting::Guides, "guides"},
};

} // namespace

const std::vector<TSettingRule>& SettingRules() {
    // Built on the first call and then kept; C++ makes concurrent first calls wait for the one
    // that builds. MakeRules, and whatever it calls, must not come back here, since re-entering
    // the initialisation is undefined.
    static const std::vector<TSettingRule> rules = MakeRules();
    return rules;
}

// The pointer refers into the static table, which does not change after it is built, so callers
// may keep it and must not delete it.
const TSettingRule* SettingRule(TSetting setting) {
    for (const TSettingRule& rule : SettingRules())
        if (rule.id == setting) return &rule;
    // Reached for settings without a rule, such as Paper or Guides; callers have to expect null.
    return nullptr;
}

const char* SettingKey(TSetting setting) {
    // The text belongs to the static rule, so the returned pointer outlives the call.
    if (const TSettingRule* rule = SettingRule(setting)) return rule->key.c_str();
    for (const TOtherKey& other : kOtherKeys)
        if (other.id == setting) return other.key;
    // In neither table: an empty string, so the result is never null.
    return "";
}

std::int32_t PaperPixels(double inches, std::int32_t dpi) {
    // Rounds to the nearest pixel, halves away from zero: 8.25 inches at 150 DPI is 1237.5 and
    // gives 1238, where a plain cast would give 1237.
    return static_cast<std::int32_t>(std::lround(inches * dpi));
}

namespace {

// The engine as WriteInOrder's target.
struct TEngineWrites {
    // Borrowed, not owned: the engine must outlive the adapter.
    TStereogram& engine;

    // Goes to the live engine at once, so a later Read through this adapter sees what earlier
    // writes have done.
    void Write(const TSettingRule& rule, const TSettingValue& value) { engine.Write(rule, value); }
    TSettingValue Read(const TSettingRule& rule) const { return engine.Read(rule); }
};

} // namespace

// Brings width and height in line with the engine's current depth picture, for kinds that take its
// size; for other kinds it does nothing.
void TakeColoredDotDepthSize(TStereogram& engine) {
    if (!KindRule(engine.StereoType()).sizesToDepth) return;
    // Each side is compared first, so an engine already at the picture's size gets no setter call.
    if (engine.Width() != engine.DepthMap().Width()) engine.SetWidth(engine.DepthMap().Width());
    if (engine.Height() != engine.DepthMap().Height()) engine.SetHeight(engine.DepthMap().Height());
}

// The order is left to WriteInOrder because it affects the outcome. By the DPI row's text, a DPI
// of 1200 written while a width of 1000 is in force becomes 500, even if the same values also hold
// a width of 3000.
void ApplySettings(TStereogram& engine, const TSettingValues& values) {
    TEngineWrites writes{engine};
    WriteInOrder(writes, values);
}

} // namespace dotforge
