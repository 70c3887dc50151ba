// The print options: paper sizes, fitting the pictures, guide marks; the render job does the work.

#include "PrintOptions.h"

#include "RowOptions.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

void AddPaperOption(CLI::App& app, const ops::TOption& row, TSettingValues& settings,
                    TPrintOptions& print) {
    std::string names;
    for (const std::string& paper : row.choices)
        names += (names.empty() ? "" : "|") + paper;
    // names is copied into the lambda, which runs only when the command line is parsed. An unknown
    // paper leaves settings.Paper empty and throws, so paperName is set only for a size that was
    // found.
    AddTextRow(app, row, [&settings, &print, names](const std::string& text) {
        settings.Paper = PaperNamed(text);
        if (!settings.Paper)
            throw CLI::ValidationError("--paper", "'" + text + "' is not one of " + names +
                                                      " (add :landscape to turn it)");
        print.paperName = text;
    });
}

} // namespace

void AddPrintOptions(CLI::App& app, TSettingValues& settings, TPrintOptions& print) {
    const ops::TOperation& render = ops::Operation("render");
    AddPaperOption(app, render.Option("paper"), settings, print);
    AddFlagRow(app, render.Option("fit"), print.fit);
    AddFlagRow(app, render.Option("scale-texture"), print.scaleTexture);
    // expected(0, 1) lets --guides stand alone; the place is then empty and means top. It also
    // makes the option pass as one that takes nothing in a manifest line, so "guides": true is
    // accepted there as well as "guides": "bottom".
    AddTextRow(app, render.Option("guides"), [&print](const std::string& place) {
        if (place.empty() || place == "top")
            print.guides = TGuidesPlace::Top;
        else if (place == "bottom")
            print.guides = TGuidesPlace::Bottom;
        else
            throw CLI::ValidationError("--guides", "'" + place + "' is not top or bottom");
    })->expected(0, 1);
}

} // namespace dotforge::cli
