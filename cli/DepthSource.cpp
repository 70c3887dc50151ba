/*
 * Gives the engine its depth picture and texture, and adds what was drawn to the geometry report.
 * LoadDepthAndTexture leaves both to LoadPictures when no scene is given; otherwise it sizes the
 * picture with DepthFrameFor, draws it with MakeDepthPicture and returns the filled record.
 * WithMadeDepth takes that record afterwards and uses its made flag to leave reports on file
 * pictures unchanged.
 */
#include "DepthSource.h"

#include "PictureIo.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <stdexcept>

namespace dotforge::cli {
namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

TDepthFrame DepthFrameFor(const TSettingValues& settings) {
    // A throwaway engine takes the settings, so the size is what the engine itself reports after
    // applying them, not what was typed.
    TStereogram probe;
    ApplySettings(probe, settings);
    return {probe.Width(), probe.Height(), probe.DPI()};
}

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

TMadeDepth LoadDepthAndTexture(TStereogram& engine, const TPictureOptions& pictures,
                               const TSettingValues& settings, std::ostream& notes) {
    if (!pictures.scene.Given()) {
        LoadPictures(engine, pictures, notes);
        return {};
    }
    TMadeDepth made;
    const TDepthFrame frame = DepthFrameFor(settings);
    engine.SetDepthMap(MakeDepthPicture(pictures.scene, frame.width, frame.height, made));
    // The depth is passed empty because it was set just above; only the texture is left to load.
    LoadPictures(engine, {.depth = {}, .texture = pictures.texture, .scene = {}}, notes);
    return made;
}

std::string WithMadeDepth(std::string json, const TMadeDepth& made) {
    if (!made.made) return json;
    // Looks for the last brace that starts a line, the end of the outermost object. The new keys
    // begin with a comma, so the object must already hold a key; text without such a brace comes
    // back unchanged.
    const std::size_t close = json.rfind("\n}");
    if (close == std::string::npos) return json;
    std::string keys = ",\n  \"DepthSource\": " + JsonString(made.fromText ? "text" : "model") +
                       ",\n  \"DepthWidth\": " + std::to_string(made.width) +
                       ",\n  \"DepthHeight\": " + std::to_string(made.height);
    if (made.fromText) keys += ",\n  \"Font\": " + JsonString(made.font);
    return json.insert(close, keys);
}

} // namespace dotforge::cli
