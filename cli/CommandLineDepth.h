#pragma once

#include "Options.h"
#include "job/RenderJob.h"
#include "scene/Mesh.h"

#include <ostream>
#include <string>

namespace dotforge::cli {

using job::DepthFrameFor;
using job::TDepthFrame;
using job::TMadeDepth;

// The model, read in a child process (see LoadModelFileIsolated) with a time limit.
scene::TModel LoadSceneModel(const std::string& path);

// The model (read in a child process, see LoadModelFileIsolated) or the text as a grey picture.
// Throws std::runtime_error with the scene layer's message.
TPicture MakeDepthPicture(const TSceneOptions& scene, int width, int height, TMadeDepth& made);

// The depth picture of a render: read from its file now (warnings to notes), or made from the
// model or text at the size the settings give when the job is prepared.
job::TDepthSource RenderDepthOf(const TPictureOptions& pictures, std::ostream& notes);

} // namespace dotforge::cli
