// dotforge.reveal: a stereogram array back to its depth, the matching running without the GIL.

#include "ArrayPictures.h"
#include "Bindings.h"
#include "RunKeywords.h"
#include "engine/Errors.h"
#include "reveal/Reveal.h"

#include <pybind11/numpy.h>

#include <algorithm>

namespace dotforge::python {
namespace {

// Recovers depth from a stereogram and hands back two grey arrays and a dict. Reveal reads the
// keywords and the picture while it holds the GIL, then derives the search request from the
// settings and the picture's size and does the matching without it. The plain C++ result is
// carried out of that section and turned into Python objects afterwards, the two pictures through
// GreyArray. That helper needs exactly width times height values, row after row, because it copies
// them straight into the array's memory.
py::array_t<std::uint8_t> GreyArray(const std::vector<std::uint8_t>& values, int width,
                                    int height) {
    py::array_t<std::uint8_t> array({height, width});
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::tuple Reveal(const py::object& picture, const py::kwargs& kwargs) {
    if (picture.is_none()) throw py::value_error("picture is None; reveal needs a stereogram");
    // The shared reader takes these two names, but they have no use here, so they are refused
    // first, in the reader's own wording. Only the key is looked at: seed=None raises as well,
    // although None elsewhere counts as not given.
    for (const char* runOnly : {"seed", "guides"})
        if (kwargs.contains(runOnly))
            throw py::type_error(std::string("reveal() got an unexpected keyword argument '") +
                                 runOnly + "'");
    const TRunKeywords keywords = ReadRunKeywords(kwargs, "reveal");
    // Done before the GIL is released, since it reads a Python object.
    const TBitmap bitmap = BitmapFromArray(picture, "picture");
    reveal::TRevealResult result;
    {
        const py::gil_scoped_release release;
        // The bitmap's size goes in with the settings, as reveal() has no width or height of its
        // own to go by.
        reveal::TRevealRequest request =
            reveal::RevealRequestFor(keywords.settings, bitmap.Width(), bitmap.Height());
        // The thread count is a matter of the run and not of the settings, so it is carried over
        // separately.
        request.threads = keywords.threads;
        try {
            result = reveal::Reveal(bitmap, request);
        } catch (const reveal::ENoRepeatFound& error) {
            // Rethrown as the error type render also throws, so that a script sees the same
            // dotforge.Error from both. Only the text is passed on, and no Python object is
            // touched while the GIL is free.
            throw EStereogramError(error.what());
        }
    }
    // Building Python objects needs the GIL, which the end of the block above has taken back.
    py::dict report;
    report["pattern_width"] = result.patternWidth;
    report["unexplained"] = result.unexplained;
    report["levels_from_settings"] = result.levelsFromSettings;
    report["min_separation"] = result.minSeparation;
    report["max_separation"] = result.maxSeparation;
    // The shape comes from the result's own width and height, which belong to the two value lists,
    // and not from the input bitmap.
    return py::make_tuple(GreyArray(result.depth, result.width, result.height),
                          GreyArray(result.confidence, result.width, result.height), report);
}

const char* const kRevealDoc = R"(Recover the depth picture from an autostereogram.

picture: the stereogram, a (height, width) uint8 array of grey levels or a
    (height, width, 3) uint8 array of red, green, blue: ours or anyone's,
    random dots or texture, also a JPEG copy.

Per pixel, the horizontal distance at which the picture repeats is found by
matching along the row, with a check that the left and right partners agree;
pixels that no match explains (hidden surfaces, the strips at the edges) are
filled from their neighbours.

Returns (depth, confidence, report): two new (height, width) uint8 arrays,
the depth (lighter is nearer) and the match quality (0 where the depth was
filled in), and a dict with pattern_width (the far plane's repeat, in pixels),
unexplained (the pixels filled in), levels_from_settings, min_separation and
max_separation (the separations searched).

With any of the render settings below (those the picture was made with), the
depth comes back as the engine's depth levels, each pixel the middle level of
the band of levels sharing its pattern width; without them, as relative depth
stretched to 0..255. cross_eyed alone only says which way the depth runs.

Keywords (as render() takes them; None or left out keeps the engine's value):
)";

const char* const kRevealErrors = R"(
Raises ValueError for arrays of the wrong dtype, rank, shape or size and for
settings of the wrong kind, TypeError for unknown keywords, and dotforge.Error
where the picture does not repeat as an autostereogram (made with these
settings) does. The GIL is released while the matching runs.
)";

} // namespace

void AddReveal(py::module_& module) {
    // The keyword list is generated between the two fixed texts, so a new setting appears here
    // without an edit.
    static const std::string doc = kRevealDoc + RunKeywordsDoc() + kRevealErrors;
    module.def("reveal", &Reveal, py::arg("picture"), doc.c_str());
}

} // namespace dotforge::python
