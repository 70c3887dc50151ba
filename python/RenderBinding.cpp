// dotforge.render: a depth array to a stereogram array, the engine running without the GIL.

#include "ArrayPictures.h"
#include "Bindings.h"
#include "CallRequest.h"
#include "engine/Errors.h"
#include "engine/Kinds.h"

#include <string>

namespace dotforge::python {
namespace {

// Renders one stereogram per call. The Python arguments become a request and a prepared job while
// the GIL is held; the engine then runs without it, and the finished bitmap becomes a new array
// once it is held again. Errors in the arguments or the output size are raised before the engine
// starts. AddRender registers the function with a docstring assembled from fixed texts and from
// the engine's own tables of kinds and settings.
py::array_t<std::uint8_t> Render(const py::object& depth, const py::object& texture,
                                 const py::kwargs& kwargs) {
    // The signature makes depth mandatory but cannot stop a caller from passing None, and
    // RequestFor is also used by geometry(), where None stands for no array. The test therefore
    // belongs here.
    if (depth.is_none()) throw py::value_error("depth is None; render needs a depth array");
    const TRunKeywords keywords = ReadRunKeywords(kwargs, "render");
    const job::TRenderRequest request = RequestFor(keywords, depth, texture);
    const job::TPreparedJob prepared = job::Prepare(request);
    job::CheckOutputSize(prepared, request.print, job::KeywordSpelling());
    // Lives outside the inner block so that the picture survives the release guard.
    std::optional<TPicture> result;
    {
        const py::gil_scoped_release release;
        result = job::Run(prepared, request);
        // Thrown while the GIL is free; the guard takes it back as the stack unwinds, before
        // pybind11 turns the exception into a Python one.
        if (!result) throw EStereogramError("the run gave no picture");
    }
    return ArrayFromBitmap(*result->Bitmap());
}

const char* const kRenderDoc = R"(Render an autostereogram.

depth: the depth picture, a (height, width) uint8 array of grey levels or a
    (height, width, 3) uint8 array of red, green, blue (the engine reads it as
    the command-line tool reads a picture file): lighter is nearer, 0 is the far
    plane. Any strides are accepted (non-contiguous arrays are copied).
)";

const char* const kRenderResultDoc = R"(
Returns a new (height, width, 3) uint8 array, red, green, blue. Its height and
width are the engine's after its clamps (plus DPI/4 rows with guides); print it
at dpi pixels per inch (save(..., dpi=...)) for the depth to show as intended.

Keywords (None or left out keeps the engine's initial value; values out of
range are clamped as the engine does, in the command line's order; fit and
scale_texture fit the pictures as the command line's --fit and
--scale-texture do):
)";

const char* const kRenderErrors = R"(
Raises ValueError for arrays of the wrong dtype, rank, shape or size and for
settings of the wrong kind or outside what the command line accepts, and for
choices that cannot work together (a texture for a kind that makes its own),
TypeError for unknown keywords, and dotforge.Error, with the engine's message
and its cause in keywords, where the settings give no geometry or the kind
lacks its texture.
The GIL is released while the engine runs.
)";

// The texture argument, from what the kinds that take a picture need.
std::string TextureDoc() {
    std::string needs;
    // Only kinds that take a texture or a colour picture add a clause, and the clauses are joined
    // with "; ".
    for (const TKindRule* kind : KindsInWindowOrder())
        if (kind->picture == TKindPicture::Texture || kind->picture == TKindPicture::ColourPicture)
            needs += (needs.empty() ? "" : "; ") + KindNeeds(*kind);
    const std::string text =
        "texture: the picture the kind needs besides the depth, in the same forms as depth: " +
        needs + ". Optional.";
    // Importing textwrap needs a running interpreter and the GIL, so this may be called while the
    // module is being set up but not from a global initializer.
    const py::object fill = py::module_::import("textwrap").attr("fill");
    // Without break_on_hyphens=False a hyphenated name such as colored-dot could be split across
    // two lines.
    const auto wrapped = fill(text, py::arg("width") = 80, py::arg("break_on_hyphens") = false,
                              py::arg("subsequent_indent") = "    ")
                             .cast<std::string>();
    // fill returns no final line feed. This one ends the paragraph, and the one that opens
    // kRenderResultDoc makes the blank line after it.
    return wrapped + "\n";
}

} // namespace

void AddRender(py::module_& module) {
    // A local static is built on the first call, when the interpreter is already up, and is not
    // built again.
    static const std::string doc =
        kRenderDoc + TextureDoc() + kRenderResultDoc + RunKeywordsDoc() + kRenderErrors;
    module.def("render", &Render, py::arg("depth"), py::arg("texture") = py::none(), doc.c_str());
}

} // namespace dotforge::python
