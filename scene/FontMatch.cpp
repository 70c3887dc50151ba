/*
 * Asks fontconfig for the installed font that best fits a pattern and returns its file, face index
 * and readable name. Each failure ends in an ESceneError that quotes the pattern.
 */
#include "FontMatch.h"

#include "scene/SceneErrors.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace dotforge::scene {
namespace {

struct TPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternFree>;

// Gives the first value of the property, or an empty string when there is none. The text belongs
// to the pattern, so it is copied out.
std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

[[noreturn]] void Refuse(const std::string& pattern, const std::string& why) {
    throw ESceneError("font '" + pattern + "': " + why);
}

} // namespace

TFontFile MatchFont(const std::string& pattern) {
    // fontconfig's default configuration is shared and not safe to build from two threads.
    static std::mutex guard;
    // Declared before the patterns, so they are destroyed while the lock is still held.
    const std::lock_guard lock(guard);
    if (!FcInit()) Refuse(pattern, "fontconfig cannot load its configuration");
    const TPattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
    if (!wanted) Refuse(pattern, "fontconfig cannot parse this pattern");
    // Both substitutions must come before the match, which expects a completed pattern.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const TPattern found(FcFontMatch(nullptr, wanted.get(), &result));
    if (!found || result != FcResultMatch) Refuse(pattern, "no installed font matches it");
    TFontFile font;
    font.path = StringOf(found.get(), FC_FILE);
    if (font.path.empty()) Refuse(pattern, "the matching font has no file");
    // Without an index in the pattern, font.index keeps its initial 0, the file's first face.
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &font.index);
    font.name = StringOf(found.get(), FC_FAMILY) + " " + StringOf(found.get(), FC_STYLE) + " (" +
                font.path + ")";
    return font;
}

} // namespace dotforge::scene
