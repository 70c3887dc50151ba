// dotforge-cli depth: a model or a text to a depth picture file, the same picture render --model
// and render --text hand the engine.

#include "DepthCommand.h"

#include "CliErrors.h"
#include "CommandLineDepth.h"
#include "FileNames.h"
#include "NumberText.h"
#include "Options.h"
#include "PictureIo.h"
#include "picturefiles/PictureFormats.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {

CLI::App* AddDepthCommand(CLI::App& app, TDepthOptions& options) {
    CLI::App* depth = app.add_subcommand(
        "depth", "Write the depth picture of a 3D model or a text (size from --width, --height)");
    depth->fallthrough();
    AddSceneOptions(*depth, options.scene, nullptr);
    RequireDepthSource(*depth, nullptr, options.scene);
    depth
        ->add_option("-o,--output", options.output,
                     Wrapped("Depth picture file; " + PictureExtensions(", ", " or ", "/") +
                             ". An existing file is replaced only by a complete picture"))
        ->type_name("DEPTH")
        ->required()
        ->check(FileName(TFileKind::Picture));
    depth
        ->add_option_function<std::string>(
            "--quality",
            [&options](const std::string& text) {
                options.quality = ParseWholeOption<int>("--quality", text, 1, 100);
            },
            "JPEG quality, 1..100 (default 80)")
        ->type_name("Q");
    return depth;
}

int RunDepth(const TDepthOptions& options, const TSettingValues& settings) {
    const TPictureFormat format = OutputFormatOf(options.output, options.quality);
    const TDepthFrame frame = DepthFrameFor(settings);
    TMadeDepth made;
    const TPicture depth = MakeDepthPicture(options.scene, frame.width, frame.height, made);
    // The depth picture prints at the size the stereogram made from it would.
    SavePicture(*depth.Bitmap(), options.output, format,
                options.quality.value_or(kDefaultJpegQuality), TPhysicalSize{frame.dpi});
    return 0;
}

} // namespace dotforge::cli
