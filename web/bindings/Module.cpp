// The module's functions, as the worker (web/module/worker.mjs) calls them.

#include "Bindings.h"
#include "WebPictures.h"
#include "engine/Errors.h"
#include "reveal/Reveal.h"

#include <emscripten/bind.h>

namespace dotforge::web {

using emscripten::val;

job::TRenderRequest RequestFor(const TPageSettings& settings, const val& depth,
                               const val& texture) {
    // Null and undefined both mean that no picture was given; anything else has to convert, and
    // the role tells BitmapFromPage which argument it is reading.
    const auto given = [](const val& picture, const char* role) -> std::optional<TPicture> {
        if (picture.isNull() || picture.isUndefined()) return std::nullopt;
        return TPicture(BitmapFromPage(picture, role));
    };
    job::TKeywordRequest made =
        job::RequestFor(settings, given(depth, "depth"), given(texture, "texture"));
    // Tested before the request is handed on, so choices that cannot work together end the call
    // here.
    if (made.usage)
        throw EPageError("DotforgeError", job::UsageText(*made.usage, job::KeywordSpelling()));
    // Returning a member of a local would copy it; the move spares copying the request.
    return std::move(made.request);
}

// Rethrows the exception to sort it by type, so the pointer must not be null; the callers pass
// std::current_exception() from inside a catch block. The name stays DotforgeError unless a page
// error brings its own or memory runs out.
val ErrorObject(const std::exception_ptr& error) {
    std::string name = "DotforgeError";
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const EPageError& page) {
        name = page.Name();
        message = page.what();
    } catch (const reveal::ENoRepeatFound& noRepeat) {
        // Only the message is taken, so the page sees this under the general name.
        message = noRepeat.what();
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, the base of std::bad_alloc,
        // which would otherwise answer with DotforgeError and the library's own text.
        name = "RangeError";
        message = "not enough memory for a picture this large";
    } catch (const std::exception& other) {
        message = other.what();
    } catch (...) {
        message = "an unknown failure";
    }
    val details = val::object();
    details.set("name", name);
    details.set("message", message);
    val result = val::object();
    result.set("error", details);
    return result;
}

} // namespace dotforge::web

// The strings are the names JavaScript calls: a C++ function can be renamed freely, a string only
// together with its callers.
EMSCRIPTEN_BINDINGS(dotforge) {
    emscripten::function("render", &dotforge::web::RenderPicture);
    emscripten::function("geometry", &dotforge::web::GeometryOf);
    emscripten::function("reveal", &dotforge::web::RevealPicture);
    emscripten::function("describeSettings", &dotforge::web::DescribeSettings);
    emscripten::function("pngDensity", &dotforge::web::PngDensity);
}
