#pragma once

#include "scene/ModelDepth.h"
#include "scene/TextDepth.h"

#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace dotforge::cli {

// A depth picture made from a model or a text instead of read from a file.
struct TSceneOptions {
    std::string model;
    std::string text;       // line breaks already turned from "\n" into line feeds
    bool textGiven = false; // an empty --text is a text, refused as such
    scene::TModelView view;
    scene::TDepthStyle style;
    scene::TTextStyle textStyle;

    bool Given() const { return !model.empty() || textGiven; }
};

// --model, --text and the camera and text options. Where the command also reads a depth picture,
// pass its option: the three sources exclude one another.
void AddSceneOptions(CLI::App& command, TSceneOptions& scene, CLI::Option* depthPicture);

// The command line is refused, as a missing required option is, when none of -d, --model and
// --text is given.
// depthPicture is null where the command reads none.
void RequireDepthSource(CLI::App& command, const std::string* depthPicture,
                        const TSceneOptions& scene);

} // namespace dotforge::cli
