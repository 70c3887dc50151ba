// dotforge.depth_from_model and dotforge.depth_from_text: depth arrays made by the scene layer,
// the same pictures dotforge-cli depth writes.

#include "ArrayPictures.h"
#include "Bindings.h"
#include "RunKeywords.h"
#include "base/ModulePlaces.h"
#include "scene/ModelFile.h"
#include "scene/TextDepth.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <dlfcn.h>

namespace dotforge::python {
namespace {

// Makes depth pictures from a 3D model or a text. Both functions check the size and turn choice
// names into enumerators under the GIL, do the scene work with it released, and convert the bitmap
// to a grey array once it is held again. The rows of the render operation's options supply both
// the permitted choices and the docstring entries, so the names used here must exist as options
// there. AddScene first tells the scene layer where to look for its modules, then builds the
// docstrings and registers both functions.
const ops::TOption& SceneRow(const char* name) {
    return ops::Operation("render").Option(name);
}

// The choice's place in its row, or ValueError naming the keyword and the choices.
std::size_t ChoiceIndex(const char* name, const std::string& given) {
    const ops::TOption& row = SceneRow(name);
    std::string names;
    for (std::size_t i = 0; i < row.choices.size(); ++i) {
        // The comparison is exact, so case matters. The names gathered on the way are complete
        // only once the loop has run out, which is when the message needs them.
        if (row.choices[i] == given) return i;
        names += (i == 0 ? "'" : ", '") + row.choices[i] + "'";
    }
    throw py::value_error(std::string(name) + "='" + given + "' is not one of " + names);
}

std::optional<scene::TUpAxis> UpAxis(const std::optional<std::string>& up) {
    // Not given stays not given: the scene layer gets an empty optional, and no axis is picked
    // here.
    if (!up) return std::nullopt;
    // Indexed by the place in the option's row, so this order must be the row's, with an entry for
    // each of its choices: the row's second choice, index 1, gives Y.
    constexpr scene::TUpAxis kAxes[] = {scene::TUpAxis::X, scene::TUpAxis::Y, scene::TUpAxis::Z};
    return kAxes[ChoiceIndex("up", *up)];
}

scene::TTextProfile Profile(const std::string& profile) {
    // Only the first choice of the row means Flat; any later one becomes Round, so a third profile
    // in the row would need a case here.
    return ChoiceIndex("profile", profile) == 0 ? scene::TTextProfile::Flat
                                                : scene::TTextProfile::Round;
}

// The keywords' entries of a docstring, from the rows the command line's options come from.
std::string KeywordsDoc(std::initializer_list<const char*> names) {
    std::string doc;
    for (const char* name : names) {
        const ops::TOption& row = SceneRow(name);
        // The row's help is respelled for Python, so that options it mentions read as keywords.
        doc += DocLine(row.Keyword(), KeywordKind(row),
                       ops::Spelled(row.help, ops::TSpellingStyle::Keyword));
    }
    return doc;
}

// The model library runs in a child process (see LoadModelFileIsolated); the GIL is free
// meanwhile, and the child touches nothing of Python's.
py::array_t<std::uint8_t> DepthFromModel(const std::filesystem::path& path, int width, int height,
                                         const std::optional<std::string>& up, double yaw,
                                         double pitch, double roll, double fill,
                                         std::optional<double> fov, int base, int supersample) {
    // Comes first so that a bad size raises before a child process is started or a file is read.
    CheckPictureSize(width, height, "a depth picture");
    // Filled by position. The angles and fill are all doubles, so a swap would still compile and
    // silently turn the model the wrong way. UpAxis may raise a Python error and so runs before
    // the GIL is released.
    const scene::TModelView view{UpAxis(up), yaw, pitch, roll, fill, fov};
    const scene::TDepthStyle style{base, supersample};
    // Declared outside the block so that only the bitmap is carried out; the model is freed before
    // the GIL is taken back.
    TBitmap depth;
    {
        const py::gil_scoped_release release;
        const scene::TModel model = scene::LoadModelFileIsolated(path);
        depth = scene::ModelDepthPicture(model, width, height, view, style);
    }
    // Makes a Python array, so it has to stand after the block.
    return GreyArrayFromBitmap(depth);
}

py::array_t<std::uint8_t> DepthFromText(const std::string& text, int width, int height,
                                        const std::string& font, const std::string& profile,
                                        double fill, int base) {
    CheckPictureSize(width, height, "a depth picture");
    // By position again: font, profile, fill, base. Profile raises for an unknown name, which is
    // why the style is built before the release.
    const scene::TTextStyle style{font, Profile(profile), fill, base};
    TBitmap depth;
    {
        const py::gil_scoped_release release;
        // Only the picture of the result is kept; the rest of it is dropped here.
        depth = scene::TextDepthPicture(text, width, height, style).picture;
    }
    return GreyArrayFromBitmap(depth);
}

const char* const kModelDoc = R"(The depth picture of a 3D model, as a (height, width) uint8 array.

path: the model file (str or os.PathLike): OBJ, STL, PLY, glTF/GLB, OFF, 3MF,
    COLLADA and whatever else assimp reads. It is read in a child process with
    a 30-second limit, so a file the model library crashes or hangs on raises
    dotforge.Error instead of ending Python.
width, height: the picture's size in pixels, 1..65535 each. For exactly the
    stereogram `dotforge-cli render --model` makes, give the width and height
    that geometry(**settings) reports.

Keywords (None: the default):
)";

const char* const kModelErrors = R"(
The nearest point is 255, what the model does not cover 0. Raises ValueError
for arguments out of range and dotforge.Error, with the scene layer's message,
for a file that is not a model or a model without triangles or extent.
)";

const char* const kTextDoc = R"(The depth picture of a text, as a (height, width) uint8 array.

text: UTF-8 text; a line feed breaks the line. The lines are centred and the
    whole fitted into fill of the picture, with the font's kerning.
width, height: the picture's size in pixels, 1..65535 each.

Keywords:
)";

const char* const kTextErrors = R"(
A missing font family falls back as fontconfig decides. Raises ValueError for
arguments out of range and dotforge.Error for text that is empty or shows no
ink, or a font that cannot be found.
)";

// An installed module has the model and font module beside it (cmake --install ... python).
// dladdr names this shared object by the path Python loaded it from.
void LookForModulesBesideUs() {
    Dl_info info{};
    // Any address inside this library would do; the function's own is at hand. dladdr returns 0 on
    // failure, and the import then goes on without the extra place to look.
    if (dladdr(reinterpret_cast<const void*>(&LookForModulesBesideUs), &info) == 0 ||
        info.dli_fname == nullptr)
        return;
    std::error_code failed;
    // The path may be relative, and is resolved against the directory current at import, so a
    // later chdir does not matter. The error_code overload reports failure without throwing, which
    // would break the import.
    const std::filesystem::path us = std::filesystem::absolute(info.dli_fname, failed);
    if (!failed) LookForModulesIn(us.parent_path());
}

} // namespace

void AddScene(py::module_& module) {
    // Done while importing, so the place is known before a script can call either function.
    LookForModulesBesideUs();
    // The names are listed in the order of the parameters below; a keyword added to one list has
    // to be added to the other by hand.
    static const std::string modelDoc =
        kModelDoc +
        KeywordsDoc({"up", "yaw", "pitch", "roll", "fill", "fov", "base", "supersample"}) +
        kModelErrors;
    static const std::string textDoc =
        kTextDoc + KeywordsDoc({"font", "profile", "fill", "base"}) + kTextErrors;
    // Everything after height must be named, which keeps the run of like-typed numbers from being
    // mixed up. The defaults are the scene layer's constants, so they change along with it.
    module.def("depth_from_model", &DepthFromModel, py::arg("path"), py::arg("width"),
               py::arg("height"), py::kw_only(), py::arg("up") = py::none(), py::arg("yaw") = 0.0,
               py::arg("pitch") = 0.0, py::arg("roll") = 0.0, py::arg("fill") = scene::kDefaultFill,
               py::arg("fov") = py::none(), py::arg("base") = scene::kDefaultBase,
               py::arg("supersample") = scene::kDefaultSupersample, modelDoc.c_str());
    // The defaults become Python objects here, when the function is defined. "flat" passes through
    // ChoiceIndex like a value the caller gives, so it has to stay one of the row's choices.
    module.def("depth_from_text", &DepthFromText, py::arg("text"), py::arg("width"),
               py::arg("height"), py::kw_only(),
               py::arg("font") = std::string(scene::kDefaultFontPattern),
               py::arg("profile") = "flat", py::arg("fill") = scene::kDefaultFill,
               py::arg("base") = scene::kDefaultBase, textDoc.c_str());
}

} // namespace dotforge::python
