/*
 * Supplies a render job's depth picture, read from a file at once or drawn later when the job
 * knows its size. RenderDepthOf makes that choice; for a scene it returns a callback into
 * MakeDepthPicture, which draws text directly but loads a model first, and records in made what it
 * drew.
 */
#include "CommandLineDepth.h"

#include "PictureIo.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <stdexcept>

namespace dotforge::cli {

scene::TModel LoadSceneModel(const std::string& path) {
    return scene::LoadModelFileIsolated(path);
}

TPicture MakeDepthPicture(const TSceneOptions& scene, int width, int height, TMadeDepth& made) {
    made = {true, scene.textGiven, width, height, {}};
    if (made.fromText) {
        scene::TTextDepth text =
            scene::TextDepthPicture(scene.text, width, height, scene.textStyle);
        made.font = text.font;
        return TPicture(std::move(text.picture));
    }
    const scene::TModel model = LoadSceneModel(scene.model);
    return TPicture(scene::ModelDepthPicture(model, width, height, scene.view, scene.style));
}

job::TDepthSource RenderDepthOf(const TPictureOptions& pictures, std::ostream& notes) {
    job::TDepthSource source;
    if (pictures.scene.Given()) {
        // The scene is captured by copy, because the callback runs after this function has
        // returned and must not depend on pictures still existing.
        source.make = [scene = pictures.scene](int width, int height, TMadeDepth& made) {
            return MakeDepthPicture(scene, width, height, made);
        };
        return source;
    }
    source.name = pictures.depth;
    // With neither a scene nor a file name the source is returned empty, and nothing is reported
    // here.
    if (!pictures.depth.empty()) source.picture = LoadPictureAs(pictures.depth, "depth map", notes);
    return source;
}

} // namespace dotforge::cli
