// Problems and failures in English, from their data, with the front end's names for the
// settings.

#include "job/ProblemText.h"

#include "engine/Kinds.h"

#include <string>

namespace dotforge::job {
namespace {

// Builds the English sentence for a view problem or a failed resolve from the data it carries,
// naming settings the way the given spelling does. ProblemText picks one sentence function by the
// problem's kind. FailureText looks for a cause in stages: a picture check, then the separation or
// the geometry step, then for faults the settings in force. The cause functions return an empty
// string for "nothing to say", and that is what moves FailureText to its next stage. Both wrap the
// caller's spelling in a TWords, so the sentences themselves hold no front end's syntax.
std::string CommandLineName(TSetting setting) {
    if (setting == TSetting::Depth) return "-d";
    if (setting == TSetting::Texture) return "-t";
    return std::string("--") + SettingKey(setting);
}

std::string CommandLineValue(TSetting setting, const std::string& value) {
    return CommandLineName(setting) + " " + value;
}

std::string KeywordName(TSetting setting) {
    // Edits its own copy of the key, which the command line shows with its hyphens: a key "a-b" is
    // "--a-b" there and "a_b" here. The depth and texture settings get no short form in this
    // spelling.
    std::string name = SettingKey(setting);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

std::string KeywordValue(TSetting setting, const std::string& value) {
    return KeywordName(setting) + "=" + value;
}

std::string Pixels(double value) {
    // The singular is for exactly 1; 0, 0.5 and negative values take the plural.
    return DistanceText(value) + (value == 1 ? " pixel" : " pixels");
}

std::string Inches(double value) {
    return DistanceText(value) + (value == 1 ? " inch" : " inches");
}

// The problem's words, with the spelling at hand.
class TWords {
  public:
    explicit TWords(const TSpelling& spelling) : spelling_(spelling) {}

    // N gives a setting's bare name, for advice such as "lower X"; V, D and W add a value, and D
    // and W both go through V, so the spelling alone decides how name and value are joined.
    std::string N(TSetting setting) const { return spelling_.name(setting); }
    std::string V(TSetting setting, const std::string& value) const {
        return spelling_.withValue(setting, value);
    }
    std::string D(TSetting setting, double inches) const {
        return V(setting, DistanceText(inches));
    }
    std::string W(TSetting setting, std::int32_t value) const {
        return V(setting, std::to_string(value));
    }

  private:
    // A reference, not a copy: the spelling must outlive this object. ProblemText and FailureText
    // keep to that by making theirs on the stack from their own parameter.
    const TSpelling& spelling_;
};

std::string SeparationsOverflow(const TViewFacts& f, const TWords& w) {
    return "the depths reach too far for the separations to be worked out (" +
           w.D(TSetting::MaxDepth, f.maxDepth) + ", " + w.D(TSetting::MinDepth, f.minDepth) +
           " at " + w.W(TSetting::DPI, f.dpi) +
           "): they run past the largest whole number and come out wrong; keep " +
           w.N(TSetting::MaxDepth) + " and " + w.N(TSetting::MinDepth) + " within " +
           Inches(f.reachInches) + " of the picture, or lower " + w.N(TSetting::Separation);
}

// Serves both near plane kinds, which share the opening and the remedy and differ only in the
// reason between them.
std::string NearPlane(const TViewProblem& p, const TWords& w) {
    const TViewFacts& f = p.facts;
    // Depths in front of the picture are negative, so the sign is turned for the reader: a minimum
    // depth of -3 reads "3 inches in front of the picture". The sentence makes sense only for a
    // depth below 0.
    const std::string where = w.D(TSetting::MinDepth, f.minDepth) + " puts the near plane " +
                              Inches(-f.minDepth) + " in front of the picture";
    const std::string remedy = "; give " + w.V(TSetting::MinDepth, "0") + " or more (a " +
                               w.N(TSetting::Separation) +
                               " that brings the far plane nearer moves the near plane to 5 "
                               "inches before it)";
    if (p.kind == TViewProblemKind::NearPlaneBehindViewer)
        return where + ", behind the viewer's eyes (" +
               w.D(TSetting::ObservDistance, f.observDistance) +
               "): the nearest depths cannot be drawn" + remedy;
    return where + ": the nearest depths get separations of 0 and below and cannot be drawn" +
           remedy;
}

std::string NoFarPattern(const TViewFacts& f, const TWords& w) {
    const std::string where =
        f.farPlaneInFront
            ? w.D(TSetting::MaxDepth, f.maxDepth) + " puts the far plane in front of the picture"
            : "the far plane (" + w.D(TSetting::MaxDepth, f.maxDepth) +
                  ") lies too close to the picture";
    // The upper bound is the eyes' 2.5 inches in pixels, left as a formula: at 100 DPI the
    // separation must stay below 250.
    return where + ", so there is no pattern to repeat; give a larger " + w.N(TSetting::MaxDepth) +
           ", or a " + w.N(TSetting::Separation) + " from 1 to below 2.5 x " + w.N(TSetting::DPI);
}

std::string PatternTooWide(const TViewFacts& f, const TWords& w) {
    return "the far plane repeats every " + Pixels(f.farRepeat) + " (" + w.W(TSetting::DPI, f.dpi) +
           ", " + w.D(TSetting::MaxDepth, f.maxDepth) + "), more than the picture's width of " +
           Pixels(f.width) + ": no depth can show; lower " + w.N(TSetting::DPI) + ", " +
           w.N(TSetting::MaxDepth) + " or " + w.N(TSetting::Separation) + ", or raise " +
           w.N(TSetting::Width);
}

std::string SeparationsNotFalling(const TViewFacts& f, const TWords& w) {
    // Swapped planes are reported by the two depths that cause them; the level and its separation
    // are then left out.
    if (f.nearBeyondFar)
        return w.D(TSetting::MinDepth, f.minDepth) + " lies behind " +
               w.D(TSetting::MaxDepth, f.maxDepth) +
               ": near and far swap, so the shape comes out inside out; keep " +
               w.N(TSetting::MinDepth) + " below " + w.N(TSetting::MaxDepth) + " (" +
               w.N(TSetting::CrossEyed) + " swaps them for viewing cross-eyed)";
    // The comparison with the level behind is added only for a positive separation. At 12 pixels
    // the trouble is being wider than that level; at 0 or below the number itself shows what is
    // wrong.
    return "depth level " + std::to_string(f.level) + " gets a separation of " +
           Pixels(f.levelSeparation) +
           (f.levelSeparation > 0 ? ", wider than the level behind it" : "") +
           ": the depths cannot be drawn in order; check " + w.N(TSetting::ObservDistance) + ", " +
           w.N(TSetting::MaxDepth) + " and " + w.N(TSetting::MinDepth);
}

// For example, a texture of 64 pixels under a pattern of 90 is drawn 64 wide while the depths
// repeat every 90.
std::string NarrowTexture(const TViewFacts& f, const TWords& w) {
    return "the texture is " + Pixels(f.textureWidth) + " wide, narrower than the pattern of " +
           Pixels(f.patternWidth) + " that the distances and " + w.N(TSetting::DPI) +
           " give: the pattern narrows to the texture while the depths still repeat at " +
           Pixels(f.patternWidth) + ", so seams can show; " + w.N(TSetting::ScaleTexture) +
           " scales the texture to the pattern";
}

std::string InForce(const TStereogramSettings& s, const TSpelling& spelling, const TWords& w) {
    const std::string sep = spelling.listSeparator;
    return "with " + w.W(TSetting::DPI, s.DPI) + sep + w.W(TSetting::Width, s.Width) + sep +
           w.W(TSetting::Height, s.Height) + sep + w.W(TSetting::Oversampling, s.Oversampling) +
           sep + w.D(TSetting::ObservDistance, s.ObservDistance) + sep +
           w.D(TSetting::MaxDepth, s.Max3Ddepth) + sep + w.D(TSetting::MinDepth, s.Min3Ddepth);
}

// What the failed step of the geometry says about the settings it worked from.
std::string StepCause(const TResolveFailure& f, const TWords& w) {
    const TStereogramSettings& s = f.settings;
    const std::string dpi = w.W(TSetting::DPI, s.DPI);
    const std::string depths = w.D(TSetting::MaxDepth, s.Max3Ddepth) + " with " +
                               w.D(TSetting::ObservDistance, s.ObservDistance);
    // Shared by the three steps that turn a distance in inches into pixels, so each names its own
    // setting next to the DPI.
    const auto beyondNumbers = [&](TSetting setting, double inches) {
        return w.D(setting, inches) + " at " + dpi + " is more pixels than a number holds";
    };
    switch (f.step) {
    // Only the DPI is named, because the 2.5 inches are fixed and no other setting enters this
    // product.
    case TGeometryStep::EyeSeparation:
        return dpi + " is too large: the eyes' 2.5 inches come to more pixels than a whole "
                     "number holds";
    case TGeometryStep::ViewDistance:
        return beyondNumbers(TSetting::ObservDistance, s.ObservDistance);
    case TGeometryStep::FarDepth:
        return beyondNumbers(TSetting::MaxDepth, s.Max3Ddepth);
    case TGeometryStep::NearDepth:
        return beyondNumbers(TSetting::MinDepth, s.Min3Ddepth);
    // Depths count from the picture and the viewer's distance from the same place, so a maximum
    // depth of -12 with the viewer at 12 inches puts the far plane at the eyes.
    case TGeometryStep::PatternRatio:
        return depths + " puts the far plane at the viewer's eyes; give a " +
               w.N(TSetting::MaxDepth) + " above 0";
    case TGeometryStep::PatternWidth:
        return depths +
               " puts the far plane almost at the viewer's eyes: the pattern would be "
               "wider than any picture; give a " +
               w.N(TSetting::MaxDepth) + " above 0";
    // The opposite end from the two cases above: here the pattern comes out too narrow, so the
    // advice is to enlarge the depth or shorten the viewing distance.
    case TGeometryStep::PatternPhase:
        return depths + " at " + dpi +
               " makes the pattern less than a pixel wide; put the far plane further behind the "
               "picture (a larger " +
               w.N(TSetting::MaxDepth) + ") or the viewer nearer (a smaller " +
               w.N(TSetting::ObservDistance) + ")";
    case TGeometryStep::DepthOfLevel:
        return w.D(TSetting::MinDepth, s.Min3Ddepth) + " and " +
               w.D(TSetting::MaxDepth, s.Max3Ddepth) + " at " + dpi +
               " put depths further from the picture than whole pixels reach";
    case TGeometryStep::SeparationOfLevel:
        return w.D(TSetting::MinDepth, s.Min3Ddepth) + " puts depth level " +
               std::to_string(f.level) + " at the viewer's eyes (" +
               w.D(TSetting::ObservDistance, s.ObservDistance) + "); give " +
               w.V(TSetting::MinDepth, "0") + " or more";
    // These steps have no words of their own and end in the empty string, which callers read as
    // "no cause found".
    case TGeometryStep::None:
    case TGeometryStep::FarDepthForSeparation:
        break;
    }
    return {};
}

std::string SeparationCause(const TResolveFailure& f, const TWords& w) {
    const std::string named = w.W(TSetting::Separation, f.separation);
    // The highest usable separation is one pixel short of the eyes' own: 250 pixels between the
    // eyes gives "from 1 to 249".
    const std::string range =
        "give a " + w.N(TSetting::Separation) + " from 1 to " + std::to_string(f.eyeSeparation - 1);
    // Equality is tested only for a positive eye separation, so a separation of 0 goes on to the
    // next test instead of being called infinitely far.
    if (f.eyeSeparation > 0 && f.separation == f.eyeSeparation)
        return named + " is the eyes' 2.5 inches at " + w.W(TSetting::DPI, f.settings.DPI) +
               ": the far plane would lie infinitely far; " + range;
    if (f.separation <= 0) return named + " leaves no pattern width; " + range;
    const std::string cause = StepCause(f, w);
    // An empty cause is passed on without the prefix; "sets" with nothing after it would look like
    // a cause to FailureText and stop its search.
    return cause.empty() ? std::string() : named + " sets " + cause;
}

std::string PictureCause(const TResolveFailure& f, const TWords& w, const TPictureNames& names) {
    const TStereogramSettings& s = f.settings;
    const TKindRule& kind = KindRule(s.StereoType);
    switch (f.check) {
    case TRunCheck::NoDepthPicture:
        // Without a name the picture is described as a made one; a name is quoted to show which
        // picture is meant.
        return names.depth.empty() ? "the depth picture made holds no pixels"
                                   : "the depth picture " + names.depth + " holds no pixels";
    case TRunCheck::NoKindPicture:
        // A texture name means a picture was given but is empty. Without one, the advice depends
        // on whether the kind takes its colours from a picture or tiles a texture.
        if (!names.texture.empty()) return "the picture " + names.texture + " holds no pixels";
        if (kind.picture == TKindPicture::ColourPicture)
            return std::string(kind.name) +
                   " takes its colours from a picture of the depth picture's size; give one "
                   "with " +
                   w.N(TSetting::Texture);
        return std::string("the ") + kind.name + " kind tiles a texture; give one with " +
               w.N(TSetting::Texture);
    case TRunCheck::ColourPictureSize:
        return "the colour picture " + names.texture + " is " + std::to_string(s.MaskMap.Width()) +
               " x " + std::to_string(s.MaskMap.Height()) + ", the depth picture " +
               std::to_string(s.DepthMap.Width()) + " x " + std::to_string(s.DepthMap.Height());
    // Other checks are not about pictures; the empty result lets FailureText go on to the
    // separation or the geometry step.
    default:
        return {};
    }
}

} // namespace

const TSpelling& CommandLineSpelling() {
    // Made on the first call and kept until the program ends, so the returned reference stays good
    // for any TWords holding it. The values are positional: name, name with value, list separator.
    static const TSpelling spelling{CommandLineName, CommandLineValue, " "};
    return spelling;
}

const TSpelling& KeywordSpelling() {
    static const TSpelling spelling{KeywordName, KeywordValue, " "};
    return spelling;
}

std::string ProblemText(const TViewProblem& problem, const TSpelling& spelling) {
    const TWords w(spelling);
    const TViewFacts& f = problem.facts;
    switch (problem.kind) {
    case TViewProblemKind::NoFarPattern:
        return NoFarPattern(f, w);
    case TViewProblemKind::PatternTooWide:
        return PatternTooWide(f, w);
    case TViewProblemKind::SeparationsOverflow:
        return SeparationsOverflow(f, w);
    case TViewProblemKind::SeparationsNotFalling:
        return SeparationsNotFalling(f, w);
    case TViewProblemKind::NearPlaneInFront:
    case TViewProblemKind::NearPlaneBehindViewer:
        return NearPlane(problem, w);
    case TViewProblemKind::NarrowTexture:
        return NarrowTexture(f, w);
    }
    // Reached only by a kind that no case above handles, which then gets its bare name instead of
    // a sentence.
    return ViewProblemName(problem.kind);
}

std::string FailureText(const TResolveFailure& failure, const TSpelling& spelling,
                        const TPictureNames& pictures) {
    const TWords w(spelling);
    // Pictures come first: a cause found here wins even when the separation is the failure's
    // writer.
    std::string cause = PictureCause(failure, w, pictures);
    // A failure written by the separation is explained through it, since the depth that the
    // geometry step would name follows from the separation.
    if (cause.empty() && failure.writer == TSetting::Separation)
        cause = SeparationCause(failure, w);
    else if (cause.empty())
        cause = StepCause(failure, w);
    // The list of settings is the last resort and for faults only; another failure without a cause
    // keeps its message alone, with no colon after it.
    if (cause.empty() && failure.fault) cause = InForce(failure.settings, spelling, w);
    return cause.empty() ? failure.message : failure.message + ": " + cause;
}

} // namespace dotforge::job
