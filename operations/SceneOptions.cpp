// The options that place a model before the camera and shape a text.

#include "OperationTables.h"

#include "scene/ModelDepth.h"
#include "scene/TextDepth.h"

namespace dotforge::ops {
namespace {

// Builds the options for operations that can start from a model or a text. Three helpers each make
// one part (source, camera, shape) and SceneOptions strings them together. The limits of the field
// of view, the supersampling and the fill come from the scene constants and are also written into
// the help from there, so both change together.
constexpr TOptionRange kTurnRange{-1e6, 1e6};

// The about text is set into the help sentence and also carries the turn's place in the order, as
// in "the vertical axis (first)". If the order of the turns changes, these words must change too.
TOption Turn(const char* name, const char* about, const char* spanish) {
    TOption turn = Real(name, "DEG", kTurnRange, "0",
                        std::string("Turn the model about ") + about + " in degrees (default 0)");
    turn.unit = "degrees";
    turn.spanishLabel = spanish;
    return turn;
}

std::vector<TOption> Sources() {
    TOption model = PathOption("model", "FILE",
                               "3D model to make the depth picture from (OBJ, STL, PLY, glTF/GLB, "
                               "OFF, 3MF, COLLADA, ...)");
    TOption text =
        PathOption("text", "WORDS", "Text to make the depth picture from; \\n breaks the line");
    // PathOption is only the starting point; as Text the value may be any words and is not a file
    // name.
    text.type = TOptionType::Text;
    return {CommandLineOnly(model), CommandLineOnly(text)};
}

std::vector<TOption> Camera() {
    // The initial value is empty because the default depends on the model's format: z for STL and
    // 3MF, y for the rest.
    TOption up = Choice("up", {"x", "y", "z"}, "",
                        "The model's axis that points up (default z for STL and 3MF, y for the "
                        "rest)");
    up.spanishLabel = "Eje hacia arriba";
    // An empty initial value means no perspective: without this option the camera is orthographic.
    TOption fov =
        Real("fov", "DEG", {scene::kMinFov, scene::kMaxFov}, "",
             "Perspective camera with this vertical field of view, " +
                 RangeWords({scene::kMinFov, scene::kMaxFov}) + " (default orthographic)");
    fov.unit = "degrees";
    fov.spanishLabel = "Campo de visión (grados, 0: ortográfica)";
    TOption supersample = Whole(
        "supersample", "N", {1, scene::kMaxSupersample}, NumberWords(scene::kDefaultSupersample),
        "Samples per pixel along each axis for a model, 1.." + NumberWords(scene::kMaxSupersample) +
            " (default " + NumberWords(scene::kDefaultSupersample) + ")");
    supersample.spanishLabel = "Supermuestreo (muestras por píxel en cada lado)";
    return {up,
            Turn("yaw", "the vertical axis (first)", "Giro horizontal (grados)"),
            Turn("pitch", "the horizontal axis (second)", "Inclinación (grados)"),
            Turn("roll", "the viewing axis (last)", "Giro sobre la vista (grados)"),
            fov,
            supersample};
}

std::vector<TOption> Shape() {
    // The false leaves 0 itself out of the range, so RangeWords writes it as "above 0 up to" the
    // maximum.
    const TOptionRange fillRange{0, scene::kMaxFill, false};
    TOption fill =
        Real("fill", "F", fillRange, NumberWords(scene::kDefaultFill),
             "Share of the picture the model's bounding sphere or the text fills, " +
                 RangeWords(fillRange) + " (default " + NumberWords(scene::kDefaultFill) + ")");
    fill.spanishLabel = "Relleno (parte del lado menor)";
    TOption base = Whole("base", "B", {0, 255}, NumberWords(scene::kDefaultBase),
                         "Depth value of the model's farthest visible point and of a round "
                         "letter's edge, 0..255 (default " +
                             NumberWords(scene::kDefaultBase) + ")");
    base.spanishLabel = "Base (gris del punto más lejano)";
    TOption font = PathOption("font", "PATTERN",
                              std::string("fontconfig pattern of the text's font (default '") +
                                  scene::kDefaultFontPattern + "')");
    // A fontconfig pattern is no file name, so the type is changed here as for the text.
    font.type = TOptionType::Text;
    font.initial = scene::kDefaultFontPattern;
    TOption profile = Choice("profile", {"flat", "round"}, "flat",
                             "Letters flat at 255, or rounded from --base at their edges to 255 "
                             "(default flat)");
    profile.spanishLabel = "Perfil";
    return {fill, base, font, profile};
}

} // namespace

std::vector<TOption> SceneOptions() {
    std::vector<TOption> options = Sources();
    // The order in the braces is the order of the options: the sources come first, then the
    // camera, then the shape.
    for (std::vector<TOption> part : {Camera(), Shape()})
        options.insert(options.end(), part.begin(), part.end());
    return options;
}

} // namespace dotforge::ops
