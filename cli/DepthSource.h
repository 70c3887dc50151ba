#pragma once

#include "Options.h"
#include "engine/Stereogram.h"
#include "scene/Mesh.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace dotforge::cli {

// What was made in place of a depth picture file, for the geometry report.
struct TMadeDepth {
    bool made = false;
    bool fromText = false;
    int width = 0;
    int height = 0;
    std::string font; // the text's font as fontconfig chose it
};

// The size a made depth picture gets: the engine's width and height once these settings are
// written, so that rendering the made picture and rendering it saved to a file and read back with
// -d give the same stereogram; and the DPI it prints at.
struct TDepthFrame {
    int width = 0;
    int height = 0;
    std::int32_t dpi = 0;
};
TDepthFrame DepthFrameFor(const TSettingValues& settings);

// The model, read in a child process (see LoadModelFileIsolated) with a time limit.
scene::TModel LoadSceneModel(const std::string& path);

// The model (read in a child process, see LoadModelFileIsolated) or the text as a grey picture.
// Throws std::runtime_error with the scene layer's message.
TPicture MakeDepthPicture(const TSceneOptions& scene, int width, int height, TMadeDepth& made);

// In place of LoadPictures: the depth picture from its file or made from the model or text at the
// size DepthFrameFor gives, then the texture, handed to the engine in that order.
TMadeDepth LoadDepthAndTexture(TStereogram& engine, const TPictureOptions& pictures,
                               const TSettingValues& settings, std::ostream& notes);

// The geometry report with what was made added to it.
std::string WithMadeDepth(std::string json, const TMadeDepth& made);

} // namespace dotforge::cli
