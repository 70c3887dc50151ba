// The options that place a model before the camera and shape a text, checked as strictly as the
// settings are: a number is a finite decimal number within its range.

#include "SceneOptions.h"

#include "FileNames.h"
#include "NumberText.h"
#include "Options.h"
#include "RowOptions.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

// The heading under which --help lists these options. Each option added below has to join it by
// hand, or it lands in CLI11's default group.
constexpr const char* kGroup = "Depth from a model or a text (render, geometry, depth, animate)";

// Every command takes the scene's options alike; render's rows are theirs.
const ops::TOption& SceneRow(const char* name) {
    return Row("render", name);
}

// A shell passes "\n" in quotes as two characters; people mean a line break.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Typed as the four characters a, \, n, b, the text becomes a, line feed, b. A backslash
        // at the very end, or before another letter, is kept. Doubling the backslash is no escape:
        // in \\n the first is copied and the second still makes a line feed.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// CLI11 records an exclusion on both options, so one call per pair is enough for either order on
// the command line. `depthPicture` is null where the command reads no depth picture.
void AddSources(CLI::App& command, TSceneOptions& scene, CLI::Option* depthPicture) {
    CLI::Option* model = AddTextRow(command, SceneRow("model"), scene.model);
    model->group(kGroup)->check(FileName(TFileKind::Model));
    CLI::Option* text = AddTextRow(command, SceneRow("text"), [&scene](const std::string& words) {
        scene.text = WithLineBreaks(words);
        // Recorded apart from the words, so that --text "" still counts as a source in Given().
        scene.textGiven = true;
    });
    text->group(kGroup);
    model->excludes(text);
    if (depthPicture != nullptr) {
        depthPicture->excludes(model);
        depthPicture->excludes(text);
    }
}

void AddCameraOptions(CLI::App& command, TSceneOptions& scene) {
    // The callbacks capture this reference by reference, which binds them to scene.view itself.
    // They stay valid after this function returns, as long as `scene` lives.
    scene::TModelView& view = scene.view;
    AddChoiceRow(command, SceneRow("up"), [&view](std::size_t axis) {
        // Indexed by the choice's place in the row, so this order and length must match the
        // choices of "up".
        constexpr scene::TUpAxis kAxes[] = {scene::TUpAxis::X, scene::TUpAxis::Y,
                                            scene::TUpAxis::Z};
        view.up = kAxes[axis];
    })->group(kGroup);
    // Pointers to members let one loop serve all three angles. The callback copies the pointer
    // with `field = field`, because this array is gone by the time the command line is parsed.
    const std::pair<const char*, double scene::TModelView::*> turns[] = {
        {"yaw", &scene::TModelView::yaw},
        {"pitch", &scene::TModelView::pitch},
        {"roll", &scene::TModelView::roll}};
    for (const auto& [name, field] : turns)
        AddRealRow(command, SceneRow(name), [&view, field = field](double v) {
            view.*field = v;
        })->group(kGroup);
    AddRealRow(command, SceneRow("fov"), [&view](double v) { view.fovDegrees = v; })->group(kGroup);
    AddWholeRow(command, SceneRow("supersample"), [&scene](std::int64_t v) {
        scene.style.supersample = static_cast<int>(v);
    })->group(kGroup);
}

void AddShapeOptions(CLI::App& command, TSceneOptions& scene) {
    AddRealRow(command, SceneRow("fill"), [&scene](double v) {
        // The source may turn out to be a model or a text, so the one value is stored for both.
        // The base below is handled the same way.
        scene.view.fill = scene.textStyle.fill = v;
    })->group(kGroup);
    AddWholeRow(command, SceneRow("base"), [&scene](std::int64_t v) {
        scene.style.base = scene.textStyle.base = static_cast<int>(v);
    })->group(kGroup);
    AddTextRow(command, SceneRow("font"), scene.textStyle.fontPattern)->group(kGroup);
    AddChoiceRow(command, SceneRow("profile"), [&scene](std::size_t profile) {
        // Place 0 is flat and any other place is round, so a third choice in the row would need
        // its own case here.
        scene.textStyle.profile =
            profile == 0 ? scene::TTextProfile::Flat : scene::TTextProfile::Round;
    })->group(kGroup);
}

} // namespace

void AddSceneOptions(CLI::App& command, TSceneOptions& scene, CLI::Option* depthPicture) {
    AddSources(command, scene, depthPicture);
    AddCameraOptions(command, scene);
    AddShapeOptions(command, scene);
}

void RequireDepthSource(CLI::App& command, const std::string* depthPicture,
                        const TSceneOptions& scene) {
    // The check waits for the end of parsing, when all the sources have been read, and runs only
    // for a command that was used. CLI11 keeps one final callback per App, so setting another on
    // this command would replace it. `command`, `scene` and the depth picture's string must still
    // exist then.
    command.final_callback([&command, depthPicture, &scene] {
        if ((depthPicture == nullptr || depthPicture->empty()) && !scene.Given())
            throw CLI::RequiredError(command.get_name() + ": " +
                                     (depthPicture != nullptr ? "-d DEPTH, " : "") +
                                     "--model FILE or --text WORDS");
    });
}

} // namespace dotforge::cli
