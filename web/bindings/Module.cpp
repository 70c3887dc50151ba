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
    job::TRenderRequest request;
    const bool hasTexture = !texture.isNull() && !texture.isUndefined();
    if (!depth.isNull() && !depth.isUndefined())
        request.depth.picture = TPicture(BitmapFromPage(depth, "depth"));
    if (hasTexture) request.texture = TPicture(BitmapFromPage(texture, "texture"));
    request.settings = settings.settings;
    request.print = settings.print;
    request.seed = settings.seed;
    request.threads = settings.threads;
    request.spelling = &job::KeywordSpelling();
    if (const std::optional<job::TUsage> usage =
            job::UsageProblem(request.settings, request.print, hasTexture))
        throw EPageError("DotforgeError", job::UsageText(*usage, job::KeywordSpelling()));
    return request;
}

val ErrorObject(const std::exception_ptr& error) {
    std::string name = "DotforgeError";
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const EPageError& page) {
        name = page.Name();
        message = page.what();
    } catch (const reveal::ENoRepeatFound& noRepeat) {
        message = noRepeat.what();
    } catch (const std::bad_alloc&) {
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

EMSCRIPTEN_BINDINGS(dotforge) {
    emscripten::function("render", &dotforge::web::RenderPicture);
    emscripten::function("geometry", &dotforge::web::GeometryOf);
    emscripten::function("reveal", &dotforge::web::RevealPicture);
    emscripten::function("describeSettings", &dotforge::web::DescribeSettings);
    emscripten::function("pngDensity", &dotforge::web::PngDensity);
}
