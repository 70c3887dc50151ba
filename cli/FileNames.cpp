/*
 * Checks the names of files and folders given as options and lists the extensions each kind of
 * file goes by. The validator looks only at the text of a name and opens nothing, so a missing
 * file passes here. It carries the name of its kind, which ties an option to that kind's
 * extensions. Both switches have a case for each TFileKind, and a new kind needs one in each.
 */
#include "FileNames.h"

#include "animation/FrameWriters.h"
#include "picturefiles/PictureFormats.h"
#include "plot/PlotFiles.h"
#include "scene/ModelFile.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

std::vector<std::string> PictureFileExtensions() {
    std::vector<std::string> extensions;
    for (const TPictureFormatEntry& entry : PictureFormats())
        extensions.insert(extensions.end(), entry.extensions.begin(), entry.extensions.end());
    return extensions;
}

// Takes any list whose items convert to std::string, so that the tables of the scene and animation
// layers come out in the one type returned here.
template <class TList>
std::vector<std::string> Strings(const TList& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

} // namespace

CLI::Validator FileName(TFileKind kind) {
    return CLI::Validator(
               [](std::string& name) {
                   // For CLI11 an empty result means the name passed; any other text is the error
                   // message.
                   if (name.empty()) return std::string("the file name is empty");
                   if (name.find('\0') != std::string::npos)
                       return std::string("the file name holds a NUL character");
                   return std::string();
               },
               "")
        .name(FileKindName(kind));
}

std::string FileKindName(TFileKind kind) {
    switch (kind) {
    case TFileKind::Picture:
        return "picture";
    case TFileKind::Model:
        return "model";
    case TFileKind::Animation:
        return "animation";
    case TFileKind::AnimationFrames:
        return "animation-frames";
    case TFileKind::Manifest:
        return "manifest";
    case TFileKind::Plot:
        return "plot";
    case TFileKind::Folder:
        return "folder";
    }
    // Reached only by a value outside the enumeration, as is the last return of
    // FileKindExtensions.
    return "";
}

std::vector<std::string> FileKindExtensions(TFileKind kind) {
    switch (kind) {
    case TFileKind::Picture:
        return PictureFileExtensions();
    case TFileKind::Model:
        return Strings(scene::ModelExtensions());
    case TFileKind::Animation:
        return Strings(animation::AnimationExtensions());
    case TFileKind::AnimationFrames: {
        // Depth pictures, or one animated picture to take the frames from.
        std::vector<std::string> extensions = PictureFileExtensions();
        for (const char* animated : {"gif", "webp"})
            extensions.emplace_back(animated);
        return extensions;
    }
    case TFileKind::Manifest:
        return {"jsonl"};
    case TFileKind::Plot:
        return plot::PlotExtensions();
    case TFileKind::Folder:
        return {};
    }
    return {};
}

} // namespace dotforge::cli
