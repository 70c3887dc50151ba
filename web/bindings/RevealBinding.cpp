// reveal(): a stereogram back to its depth, as Python's dotforge.reveal gives it.

#include "Bindings.h"
#include "WebPictures.h"

#include "reveal/Reveal.h"

namespace dotforge::web {
namespace {

using emscripten::val;

// Raises on failure; RevealPicture catches, so a half-filled answer never reaches the page.
val Revealed(const val& picture, const val& settings) {
    if (picture.isNull() || picture.isUndefined())
        throw EPageError("TypeError", "reveal() needs a stereogram");
    const TPageSettings page = ReadPageSettings(settings, "reveal", {"seed", "guides"});
    const TBitmap bitmap = BitmapFromPage(picture, "picture");
    // The request depends on the picture's size as well as the settings, so the bitmap has to be
    // converted first.
    reveal::TRevealRequest request =
        reveal::RevealRequestFor(page.settings, bitmap.Width(), bitmap.Height());
    // Set separately because RevealRequestFor receives only page.settings, while the thread count
    // lies beside them in the page's settings.
    request.threads = page.threads;
    const reveal::TRevealResult result = reveal::Reveal(bitmap, request);
    val answer = val::object();
    answer.set("depth", PageGrey(result.depth, result.width, result.height));
    answer.set("confidence", PageGrey(result.confidence, result.width, result.height));
    // Drawn from the input picture with the pattern width just found, so it can only follow the
    // reveal itself.
    answer.set("overlay", PageImage(reveal::OverlayPicture(bitmap, result.patternWidth)));
    answer.set("pattern_width", result.patternWidth);
    // As a double this arrives as an ordinary JavaScript Number, exact for whole values up to
    // 2^53.
    answer.set("unexplained", static_cast<double>(result.unexplained));
    answer.set("levels_from_settings", result.levelsFromSettings);
    answer.set("min_separation", result.minSeparation);
    answer.set("max_separation", result.maxSeparation);
    return answer;
}

} // namespace

val RevealPicture(const val& picture, const val& settings) {
    try {
        return Revealed(picture, settings);
    } catch (...) {
        return ErrorObject(std::current_exception());
    }
}

} // namespace dotforge::web
