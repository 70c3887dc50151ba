// The options that place a model before the camera and shape a text, checked as strictly as the
// settings are: a number is a finite decimal number within its range.

#include "SceneOptions.h"

#include "FileNames.h"
#include "NumberText.h"
#include "Options.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

constexpr const char* kGroup = "Depth from a model or a text (render, geometry, depth, animate)";

void AddNumber(CLI::App& command, const std::string& name, const TRealRange& range,
               const std::string& typeName, const std::string& description,
               std::function<void(double)> store) {
    command
        .add_option_function<std::string>(
            name, [=](const std::string& text) { store(ParseRealOption(name, text, range)); },
            Wrapped(description))
        ->type_name(typeName)
        ->group(kGroup);
}

void AddWholeNumber(CLI::App& command, const std::string& name, int low, int high,
                    const std::string& typeName, const std::string& description,
                    std::function<void(int)> store) {
    command
        .add_option_function<std::string>(
            name,
            [=](const std::string& text) { store(ParseWholeOption<int>(name, text, low, high)); },
            Wrapped(description))
        ->type_name(typeName)
        ->group(kGroup);
}

template <class T>
void AddChoice(CLI::App& command, const std::string& name,
               std::vector<std::pair<std::string, T>> choices, T& target,
               const std::string& description) {
    std::string names;
    for (const auto& choice : choices)
        names += (names.empty() ? "" : "|") + choice.first;
    command
        .add_option_function<std::string>(
            name,
            [=, &target](const std::string& text) {
                for (const auto& [choice, value] : choices)
                    if (text == choice) {
                        target = value;
                        return;
                    }
                throw CLI::ValidationError(name, "'" + text + "' is not one of " + names);
            },
            Wrapped(description))
        ->type_name(names)
        ->group(kGroup);
}

// A shell passes "\n" in quotes as two characters; people mean a line break.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void AddSources(CLI::App& command, TSceneOptions& scene, CLI::Option* depthPicture) {
    CLI::Option* model = command.add_option(
        "--model", scene.model,
        Wrapped("3D model to make the depth picture from (OBJ, STL, PLY, glTF/GLB, OFF, 3MF, "
                "COLLADA, ...)"));
    model->type_name("FILE")->group(kGroup)->check(FileName(TFileKind::Model));
    CLI::Option* text = command.add_option_function<std::string>(
        "--text",
        [&scene](const std::string& words) {
            scene.text = WithLineBreaks(words);
            scene.textGiven = true;
        },
        Wrapped("Text to make the depth picture from; \\n breaks the line"));
    text->type_name("WORDS")->group(kGroup);
    model->excludes(text);
    if (depthPicture != nullptr) {
        depthPicture->excludes(model);
        depthPicture->excludes(text);
    }
}

void AddCameraOptions(CLI::App& command, TSceneOptions& scene) {
    scene::TModelView& view = scene.view;
    AddChoice<std::optional<scene::TUpAxis>>(
        command, "--up",
        {{"x", scene::TUpAxis::X}, {"y", scene::TUpAxis::Y}, {"z", scene::TUpAxis::Z}}, view.up,
        "The model's axis that points up (default z for STL and 3MF, y for the rest)");
    const std::pair<const char*, double scene::TModelView::*> turns[] = {
        {"--yaw", &scene::TModelView::yaw},
        {"--pitch", &scene::TModelView::pitch},
        {"--roll", &scene::TModelView::roll}};
    const char* about[] = {"the vertical axis (first)", "the horizontal axis (second)",
                           "the viewing axis (last)"};
    for (int i = 0; i < 3; ++i) {
        const auto field = turns[i].second;
        AddNumber(command, turns[i].first, {-1e6, 1e6}, "DEG",
                  std::string("Turn the model about ") + about[i] + " in degrees (default 0)",
                  [&view, field](double v) { view.*field = v; });
    }
    AddNumber(command, "--fov", {scene::kMinFov, scene::kMaxFov}, "DEG",
              "Perspective camera with this vertical field of view, 1..170 (default "
              "orthographic)",
              [&view](double v) { view.fovDegrees = v; });
    AddWholeNumber(command, "--supersample", 1, scene::kMaxSupersample, "N",
                   "Samples per pixel along each axis for a model, 1..8 (default 3)",
                   [&scene](int v) { scene.style.supersample = v; });
}

void AddShapeOptions(CLI::App& command, TSceneOptions& scene) {
    AddNumber(command, "--fill", {0, scene::kMaxFill, false}, "F",
              "Share of the picture the model's bounding sphere or the text fills, above 0 up "
              "to 2 (default 0.9)",
              [&scene](double v) { scene.view.fill = scene.textStyle.fill = v; });
    AddWholeNumber(command, "--base", 0, 255, "B",
                   "Depth value of the model's farthest visible point and of a round letter's "
                   "edge, 0..255 (default 64)",
                   [&scene](int v) { scene.style.base = scene.textStyle.base = v; });
    command
        .add_option("--font", scene.textStyle.fontPattern,
                    Wrapped("fontconfig pattern of the text's font (default 'DejaVu "
                            "Sans:bold')"))
        ->type_name("PATTERN")
        ->group(kGroup);
    AddChoice<scene::TTextProfile>(
        command, "--profile",
        {{"flat", scene::TTextProfile::Flat}, {"round", scene::TTextProfile::Round}},
        scene.textStyle.profile,
        "Letters flat at 255, or rounded from --base at their edges "
        "to 255 (default flat)");
}

} // namespace

void AddSceneOptions(CLI::App& command, TSceneOptions& scene, CLI::Option* depthPicture) {
    AddSources(command, scene, depthPicture);
    AddCameraOptions(command, scene);
    AddShapeOptions(command, scene);
}

void RequireDepthSource(CLI::App& command, const std::string* depthPicture,
                        const TSceneOptions& scene) {
    command.final_callback([&command, depthPicture, &scene] {
        if ((depthPicture == nullptr || depthPicture->empty()) && !scene.Given())
            throw CLI::RequiredError(command.get_name() + ": " +
                                     (depthPicture != nullptr ? "-d DEPTH, " : "") +
                                     "--model FILE or --text WORDS");
    });
}

} // namespace dotforge::cli
