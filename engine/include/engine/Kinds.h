#pragma once

#include "engine/StereogramTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dotforge {

// What a row renderer works on, inside the engine (its RunContext.h).
struct TRunContext;
struct TRowWorkspace;

// What a kind takes besides the depth picture.
enum class TKindPicture : std::uint8_t {
    None,          // makes its own dots
    OwnTexture,    // draws its own texture, so a texture given would only narrow its pattern
    Texture,       // tiles a texture that must be given
    ColourPicture, // takes its colours from a picture of the depth picture's size
};

// How a kind's rows draw from the generator, which decides whether rows can be rendered at once.
enum class TKindRows : std::uint8_t {
    // One dot per free column: rows follow each other once blur changes which columns are free.
    FreeColumnDraws,
    // Only blur jitter, a known number per row: any row can start at once.
    BlurDraws,
    // Draws that depend on the pictures as they change: rows follow each other.
    Sequential,
};

// Everything the engine and the front ends need to know about one kind of stereogram.
struct TKindRule {
    TStereoGramType type;
    const char* name;       // as the command line and Python spell it: "fast-random-dot"
    const char* caption;    // in English words, as a list of choices shows it: "fast random dots"
    const char* windowName; // the window's radio item, in Spanish: "Puntos Aleatorios Rapido"
    int windowItem;         // the radio item's place in its group
    TKindPicture picture;
    bool oversampling;  // false: held at 1
    bool tilesPicture;  // the pattern narrows to a narrower texture's width
    bool squarePattern; // its own texture is as high as the pattern is wide
    bool sizesToDepth;  // the output takes the depth picture's size
    TKindRows rows;
    bool blur; // blur jitter applies
    // Renders one row of a run with a workspace's arrays, drawing from its generator.
    void (*renderRow)(TRunContext& run, TRowWorkspace& workspace, int row);
};

// Every kind, in the order of their ordinals.
const std::vector<TKindRule>& KindRules();
const TKindRule& KindRule(TStereoGramType type);
// Every kind in the order of the window's radio items, which lists of kinds follow.
std::vector<const TKindRule*> KindsInWindowOrder();

// What a kind needs besides the depth picture, and the output's size where it needs one, as an
// English clause built from its row, starting with its name and without a full stop:
// "textured needs a texture, which it tiles".
std::string KindNeeds(const TKindRule& kind);
// What every kind needs, in the window's order, joined by "; ": what the kind setting's help
// says after its description.
std::string KindNeedsHelp();
// What a texture picture given is for, in the window's order: "texture picture for textured,
// colour picture for colored-dot".
std::string KindPicturesHelp();
// The names of the kinds whose rows hold, in the window's order: "a", "a and b", "a, b and c".
std::string KindNames(bool (*holds)(const TKindRule& kind));

} // namespace dotforge
