// dotforge-cli depth: a model or a text to a depth picture file, the same picture render --model
// and render --text hand the engine.

#include "DepthCommand.h"

#include "CliErrors.h"
#include "CommandLineDepth.h"
#include "FileNames.h"
#include "NumberText.h"
#include "Options.h"
#include "PictureIo.h"
#include "RowOptions.h"
#include "picturefiles/PictureFormats.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {

CLI::App* AddDepthCommand(CLI::App& app, TDepthOptions& options) {
    const ops::TOperation& rows = ops::Operation("depth");
    CLI::App* depth = app.add_subcommand(rows.name, rows.summary);
    depth->fallthrough();
    AddSceneOptions(*depth, options.scene, nullptr);
    RequireDepthSource(*depth, nullptr, options.scene);
    AddTextRow(*depth, rows.Option("output"), options.output)
        ->required()
        ->check(FileName(TFileKind::Picture));
    AddWholeRow(*depth, rows.Option("quality"),
                [&options](std::int64_t quality) { options.quality = static_cast<int>(quality); });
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
