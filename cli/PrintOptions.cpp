// The print options: paper sizes, fitting the pictures, guide marks; the render job does the work.

#include "PrintOptions.h"

#include "Options.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

std::string PaperNames() {
    std::string names;
    for (const TPaperSize& paper : PaperSizes())
        names += (names.empty() ? "" : "|") + paper.name;
    return names;
}

} // namespace

void AddPrintOptions(CLI::App& app, TSettingValues& settings, TPrintOptions& print) {
    const std::string names = PaperNames();
    app.add_option_function<std::string>(
           "--paper",
           [&settings, &print, names](const std::string& text) {
               settings.Paper = PaperNamed(text);
               if (!settings.Paper)
                   throw CLI::ValidationError("--paper", "'" + text + "' is not one of " + names +
                                                             " (add :landscape to turn it)");
               print.paperName = text;
           },
           Wrapped("Output the size of a sheet: width and height are its sides in inches times "
                   "the DPI, rounded; implies --large; in place of --width and --height"))
        ->type_name("NAME[:landscape]");
    app.add_flag("--fit", print.fit,
                 Wrapped("Scale the depth picture, keeping its shape, to the largest size that "
                         "fits the output (smooth filter); without it, it is centred as it is"));
    app.add_flag("--scale-texture", print.scaleTexture,
                 Wrapped("textured: scale the texture so that its width is the pattern width "
                         "that the distances and DPI give (pixels), its height in proportion"));
    app.add_option_function<std::string>(
           "--guides",
           [&print](const std::string& place) {
               if (place.empty() || place == "top")
                   print.guides = TGuidesPlace::Top;
               else if (place == "bottom")
                   print.guides = TGuidesPlace::Bottom;
               else
                   throw CLI::ValidationError("--guides", "'" + place + "' is not top or bottom");
           },
           Wrapped("Add a white band of DPI/4 rows with two black dots, as far apart as the far "
                   "plane repeats, to converge on: above the picture, or below with "
                   "--guides=bottom"))
        ->expected(0, 1)
        ->type_name("[=bottom]");
}

} // namespace dotforge::cli
