#pragma once

#include "engine/StereogramTypes.h"

#include <cstdint>
#include <vector>

namespace dotforge {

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
    const char* windowName; // the window's radio item
    int windowItem;         // the radio item's place in its group
    TKindPicture picture;
    bool oversampling;  // false: held at 1
    bool tilesPicture;  // the pattern narrows to a narrower texture's width
    bool squarePattern; // its own texture is as high as the pattern is wide
    bool sizesToDepth;  // the output takes the depth picture's size
    TKindRows rows;
    bool blur; // blur jitter applies
};

// Every kind, in the order of their ordinals.
const std::vector<TKindRule>& KindRules();
const TKindRule& KindRule(TStereoGramType type);

} // namespace dotforge
