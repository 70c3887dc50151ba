// The ways a row is made, and the options several operations share.

#include "OperationTables.h"

#include "engine/Kinds.h"
#include "engine/PaperSizes.h"

#include <cctype>

#include <utility>

namespace dotforge::ops {
namespace {

// Makes option rows from their parts and defines the rows that several operations share. The basic
// makers fill in a row's type, value name, range and help; CommandLineOnly then narrows a finished
// row to one front end and sets its short letter. Shared rows are returned by value, so an
// operation can alter its copy without touching another's. Fields a maker does not set keep the
// defaults of TOption.
std::string Capitalised(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

TOption Whole(std::string name, std::string valueName, TOptionRange range, std::string initial,
              std::string help) {
    TOption option;
    option.name = std::move(name);
    option.type = TOptionType::Whole;
    option.valueName = std::move(valueName);
    option.range = range;
    option.initial = std::move(initial);
    option.help = std::move(help);
    return option;
}

// Builds the row as Whole does and then changes the type, so both kinds of number fill the same
// fields.
TOption Real(std::string name, std::string valueName, TOptionRange range, std::string initial,
             std::string help) {
    TOption option =
        Whole(std::move(name), std::move(valueName), range, std::move(initial), std::move(help));
    option.type = TOptionType::Real;
    return option;
}

// Sets no type, so a flag relies on the one a new TOption starts with. PathOption starts from this
// row and replaces the type.
TOption Flag(std::string name, std::string help) {
    TOption option;
    option.name = std::move(name);
    option.help = std::move(help);
    return option;
}

TOption Choice(std::string name, std::vector<std::string> choices, std::string initial,
               std::string help) {
    TOption option;
    option.name = std::move(name);
    option.type = TOptionType::Choice;
    // Joins the names for the help, "top" and "bottom" giving "top|bottom". This must come before
    // the choices are moved into the row, which leaves the parameter without them.
    for (const std::string& choice : choices)
        option.valueName += (option.valueName.empty() ? "" : "|") + choice;
    option.choices = std::move(choices);
    option.initial = std::move(initial);
    option.help = std::move(help);
    return option;
}

TOption PathOption(std::string name, std::string valueName, std::string help) {
    TOption option = Flag(std::move(name), std::move(help));
    option.type = TOptionType::Path;
    option.valueName = std::move(valueName);
    return option;
}

// Overwrites the letter even when none is passed, so a second call on a row that has one must pass
// it again.
TOption CommandLineOnly(TOption option, char shortName) {
    option.frontEnds = kCommandLine;
    option.shortName = shortName;
    return option;
}

// The {pictures} mark stays in the stored text as written; Spelled copies it through too.
TOption DepthPictureOption() {
    return CommandLineOnly(PathOption("depth", "DEPTH",
                                      "Depth picture ({pictures}): lighter is nearer, black is "
                                      "the far plane"),
                           'd');
}

TOption TexturePictureOption() {
    // The kinds' help is capitalised because it opens the sentence here.
    return CommandLineOnly(
        PathOption("texture", "TEXTURE", Capitalised(KindPicturesHelp()) + " ({pictures})"), 't');
}

// Animate has a quality row of its own with another meaning; since Find stops at the first match,
// one operation can use only one of the two.
TOption JpegQualityOption() {
    return CommandLineOnly(
        Whole("quality", "Q", {1, 100}, "80", "JPEG quality, 1..100 (default 80)"));
}

TOption QuietOption(const std::string& help) {
    return CommandLineOnly(Flag("quiet", help), 'q');
}

TOption StrictOption() {
    return CommandLineOnly(Flag("strict", "Settings that give no viewable stereogram (warnings) "
                                          "are errors: nothing is written"));
}

std::vector<TOption> PrintOptions() {
    std::vector<std::string> papers;
    for (const TPaperSize& paper : PaperSizes())
        papers.push_back(paper.name);
    // The names come from the paper table, so a size added there is offered here as well. A side
    // of 8.5 inches at 300 DPI becomes 2550 pixels. The empty initial value means no paper was
    // chosen.
    TOption paper = Choice("paper", std::move(papers), "",
                           "Output the size of a sheet: width and height are its sides in inches "
                           "times the DPI, rounded; implies --large; in place of --width and "
                           "--height");
    // Replaces the value name that Choice joined from all the papers. The choices still hold the
    // bare names, without the landscape suffix.
    paper.valueName = "NAME[:landscape]";
    paper.spanishLabel = "Tamaño de papel";
    TOption fit = Flag("fit", "Scale the depth picture, keeping its shape, to the largest size "
                              "that fits the output (smooth filter); without it, it is centred as "
                              "it is");
    fit.spanishLabel = "Ajustar la imagen de profundidad a la salida";
    // The help starts with the names of the kinds that tile a texture, picked from the kinds' own
    // rules, so it follows a change there.
    TOption scaleTexture = Flag(
        "scale-texture",
        KindNames([](const TKindRule& kind) { return kind.picture == TKindPicture::Texture; }) +
            ": scale the texture so that its width is the pattern width that the distances "
            "and DPI give (pixels), its height in proportion");
    scaleTexture.spanishLabel = "Escalar la textura al patrón";
    // At 300 DPI the band is 75 rows high, which adds to the height of the picture written.
    TOption guides = Choice("guides", {"top", "bottom"}, "",
                            "Add a white band of DPI/4 rows with two black dots, as far apart as "
                            "the far plane repeats, to converge on: above the picture, or below "
                            "with --guides=bottom");
    // Given without a value, the option means "top". That is why the value name set next shows
    // only "bottom", as an optional part.
    guides.bareChoice = "top";
    guides.valueName = "[=bottom]";
    guides.spanishLabel = "Puntos guía sobre la imagen";
    // These rows are not passed through CommandLineOnly, so they keep the front ends a new row
    // starts with.
    return {paper, fit, scaleTexture, guides};
}

} // namespace dotforge::ops
