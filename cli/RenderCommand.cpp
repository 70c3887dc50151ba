// dotforge-cli render: the whole job, from picture files to a saved stereogram.

#include "CliErrors.h"
#include "CommandLineRequest.h"
#include "Commands.h"
#include "PictureIo.h"
#include "ProgressBar.h"
#include "picturefiles/PictureFormats.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace dotforge::cli {
namespace {

// Runs the job, with a bar only when it is wanted. The bar lives in this scope, so its line is
// ended on return or on an exception, before anything about saving is printed.
TPicture Rendered(const job::TPreparedJob& prepared, const job::TRenderRequest& request,
                  bool quiet) {
    std::optional<TProgressBar> bar;
    if (!quiet && TProgressBar::WantedOn(stderr)) bar.emplace(stderr);
    std::optional<TPicture> picture = job::Run(prepared, request, {}, [&bar](int percent) {
        if (bar) bar->Show(percent);
    });
    if (!picture) throw std::runtime_error("the run gave no picture");
    return std::move(*picture);
}

} // namespace

// The checks come before the rendering, so that a bad name, option or size fails before the long
// work; saving is last. Failures are exceptions, so the result is always 0.
int RunRender(const TRenderOptions& options, const TSettingValues& settings,
              const TPrintOptions& print, std::ostream& notes) {
    const TPictureFormat format = OutputFormatOf(options.output, options.quality);
    CheckUsage(settings, print, options.pictures.texture);
    job::TRenderRequest request = RequestFor(options.pictures, settings, print, notes);
    request.cropDepth = true;
    request.seed = options.seed;
    // 0 stands for every core, for the saving below as well.
    request.threads = options.threads.value_or(0);
    const job::TPreparedJob prepared = job::Prepare(request);
    job::CheckOutputSize(prepared, print, job::CommandLineSpelling());
    const job::TOutputSize pixels = job::OutputSize(prepared, print);
    if (const std::optional<std::string> problem =
            PictureSizeProblem(format, pixels.width, pixels.height))
        throw std::runtime_error("cannot write " + options.output + ": " + *problem);
    ReportNotes(prepared, options.strict, notes);
    const TPicture result = Rendered(prepared, request, options.quiet);
    // The default is filled in only here: passed to OutputFormatOf, it would look like a --quality
    // from the user and refuse formats that take none.
    const int quality = options.quality.value_or(kDefaultJpegQuality);
    const TPhysicalSize size{prepared.runSettings.DPI};
    SavePicture(*result.Bitmap(), options.output, format, quality, size, request.threads);
    return 0;
}

} // namespace dotforge::cli
