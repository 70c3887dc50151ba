/*
 * Fills a render job from a Python call, field by field: pictures other than None are copied into
 * bitmaps, then the keywords' values are taken over and checked together.
 */
#include "EngineSetup.h"

#include "ArrayPictures.h"

namespace dotforge::python {

job::TRenderRequest RequestFor(const TRunKeywords& keywords, py::handle depth, py::handle texture) {
    job::TRenderRequest request;
    if (!depth.is_none()) request.depth.picture = TPicture(BitmapFromArray(depth, "depth"));
    if (!texture.is_none()) request.texture = TPicture(BitmapFromArray(texture, "texture"));
    request.settings = keywords.settings;
    request.print = keywords.print;
    request.seed = keywords.seed;
    request.threads = keywords.threads;
    request.spelling = &job::KeywordSpelling();
    // Needs the settings and print already filled in; of the texture only its presence counts.
    if (const std::optional<job::TUsage> usage =
            job::UsageProblem(request.settings, request.print, !texture.is_none()))
        throw py::value_error(job::UsageText(*usage, job::KeywordSpelling()));
    return request;
}

} // namespace dotforge::python
