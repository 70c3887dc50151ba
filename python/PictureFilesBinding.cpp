// dotforge.load and dotforge.save: picture files through the picture-file layer, written whole
// or not at all, with their physical size.

#include "ArrayPictures.h"
#include "Bindings.h"
#include "picturefiles/PictureFiles.h"
#include "picturefiles/PictureFormats.h"

#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <string>

namespace dotforge::python {
namespace {

// The layer's messages sometimes name the file and sometimes are fixed texts ("Stream read
// error"); the exception always says which file and why.
[[noreturn]] void RaiseFileError(const EPictureFileError& error, const std::string& action,
                                 const std::filesystem::path& path) {
    const std::string message = error.what();
    // A fixed text gains the action and the path: "Stream read error" for a.bmp becomes "cannot
    // read a.bmp: Stream read error". A message that already holds the path is kept, so the name
    // does not appear twice.
    std::string text = message.find(path.string()) == std::string::npos
                           ? "cannot " + action + " " + path.string() + ": " + message
                           : message;
    // The reason is added in brackets only when there is one and the message does not already
    // contain it.
    if (!error.Reason().empty() && message.find(error.Reason()) == std::string::npos)
        text += " (" + error.Reason() + ")";
    // error_already_set takes over the Python error that is pending when it is constructed, so the
    // error must be set right before the throw. Both steps need the GIL.
    PyErr_SetObject(PyExc_OSError, py::str(text).ptr());
    throw py::error_already_set();
}

py::array_t<std::uint8_t> Load(const std::filesystem::path& path) {
    // Declared outside the try block so that it outlives the released section and can be converted
    // once the GIL is held again.
    TPicture picture;
    try {
        const py::gil_scoped_release release;
        picture = LoadPictureFile(path);
    } catch (const EPictureFileError& error) {
        // Leaving the try block has destroyed the release guard, so the GIL is held again here and
        // Python's error state may be touched.
        RaiseFileError(error, "read", path);
    }
    // Without a bitmap there is nothing to dereference; the empty array still has three
    // dimensions, so code that indexes the channels keeps working.
    if (!picture.HasBitmap()) return py::array_t<std::uint8_t>({0, 0, 3});
    return ArrayFromBitmap(*picture.Bitmap());
}

// Every argument is checked and the array converted before the file layer is called, so a
// ValueError leaves an existing file untouched.
void Save(py::handle array, const std::filesystem::path& path, int quality, int dpi) {
    const std::optional<TPictureFormat> format = PictureFormatOf(path);
    if (!format)
        throw py::value_error("'" + path.string() + "': the name must end in " +
                              PictureExtensions());
    // The range holds for every format, also for those that make no use of the quality.
    if (quality < 1 || quality > 100)
        throw py::value_error("quality=" + std::to_string(quality) + " is not from 1 to 100");
    if (dpi < 1 || dpi > kMaxDpi)
        throw py::value_error("dpi=" + std::to_string(dpi) + " is not from 1 to " +
                              std::to_string(kMaxDpi));
    // Reads a Python object, so it has to come before the GIL is released; the writing below works
    // on the bitmap alone.
    const TBitmap bitmap = BitmapFromArray(array, "array");
    const TPhysicalSize size{dpi};
    try {
        const py::gil_scoped_release release;
        SavePictureFile(bitmap, path, *format, quality, size);
    } catch (const EPictureFileError& error) {
        RaiseFileError(error, "write", path);
    }
}

// A function and not a constant, because the format names are asked for at run time; the text thus
// follows the list the picture-file layer gives.
std::string LoadDoc() {
    return "Read a " + PictureFormatNames() +
           R"( file (chosen by its content, or by its extension where
the content says nothing).

path: str or os.PathLike.
Returns a new (height, width, 3) uint8 array, red, green, blue: the pixels the
command-line tool hands the engine for the same file. A BMP without pixels
gives a (0, 0, 3) array. Raises OSError naming the file and the reason when it
cannot be opened or is not a picture Dotforge reads.
)";
}

std::string SaveDoc() {
    return "Write an array as a " + PictureFormatNames() +
           R"( file (chosen by its extension).

array: (height, width) grey or (height, width, 3) red, green, blue, uint8.
path: str or os.PathLike; )" +
           PictureExtensions() + R"(.
quality: JPEG quality, 1..100 (default 80); other formats ignore it.
dpi: pixels per inch written into the file as its physical size, 1..65535
    (default 72): give the dpi the stereogram was rendered at, so that it
    prints at 100 % at the size its geometry was worked out for.

The file is written through a temporary file that replaces an existing one
only when complete. Raises ValueError for a bad array, name, quality or dpi,
and OSError when the file cannot be written (an existing file is then kept).
)";
}

} // namespace

void AddPictureFiles(py::module_& module) {
    // pybind11 keeps its own copies of the texts.
    module.def("load", &Load, py::arg("path"), LoadDoc().c_str());
    // quality and dpi are both plain ints, so they must be named in the call and cannot be swapped
    // by position.
    module.def("save", &Save, py::arg("array"), py::arg("path"), py::kw_only(),
               py::arg("quality") = 80, py::arg("dpi") = 72, SaveDoc().c_str());
}

} // namespace dotforge::python
