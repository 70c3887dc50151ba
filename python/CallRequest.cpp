/*
 * Turns a Python call into a render job: pictures other than None are copied into bitmaps, the job
 * layer joins them with the keywords, and a usage problem it reports is raised as ValueError.
 */
#include "CallRequest.h"

#include "ArrayPictures.h"

namespace dotforge::python {

job::TRenderRequest RequestFor(const TRunKeywords& keywords, py::handle depth, py::handle texture) {
    const auto given = [](py::handle picture, const char* role) -> std::optional<TPicture> {
        if (picture.is_none()) return std::nullopt;
        return TPicture(BitmapFromArray(picture, role));
    };
    job::TKeywordRequest made =
        job::RequestFor(keywords, given(depth, "depth"), given(texture, "texture"));
    if (made.usage) throw py::value_error(job::UsageText(*made.usage, job::KeywordSpelling()));
    return std::move(made.request);
}

} // namespace dotforge::python
