#pragma once

#include "engine/SettingRules.h"
#include "engine/StereogramTypes.h"
#include "pixelbuffer/Bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

// The depth picture back out of an autostereogram: per pixel, the horizontal distance at which
// the picture repeats, and from it the depth level (or a relative depth).
namespace dotforge::reveal {

// What the render settings say about the separations a picture can hold.
struct TRevealGeometry {
    // Separation of every depth level, in oversampled pixels, as the engine renders it.
    std::array<std::int32_t, 256> separationTable{};
    std::int32_t oversampling = 1;
};

struct TRevealRequest {
    // Nothing: the separations are found from the picture and give relative depth.
    std::optional<TRevealGeometry> geometry;
    // The picture was made for crossed eyes: the levels come back inverted, as they went in.
    bool crossEyed = false;
    // Rows matched at once; 0 takes every core. The result is the same for any count.
    int threads = 0;
};

// The rule every front end follows: any render setting other than the viewing direction means
// the picture's settings are given, the ones left out keeping the engine's initial values. The
// engine derives them as a render of a depth picture of the picture's size would.
TRevealRequest RevealRequestFor(const TSettingValues& settings, int width, int height);
// For a picture the engine rendered with these settings in force (the desktop program's runs).
TRevealRequest RevealRequestFor(const TStereogramSettings& settings);

struct TRevealResult {
    int width = 0;
    int height = 0;
    // Per pixel, row by row: the depth level (lighter is nearer), the match quality 0..255 and
    // the separation in the picture's pixels (after filling); explained is 1 where a match that
    // both partners agree on gives the separation, 0 where it was filled from the neighbours.
    std::vector<std::uint8_t> depth;
    std::vector<std::uint8_t> confidence;
    std::vector<float> separation;
    std::vector<std::uint8_t> explained;
    std::int64_t unexplained = 0;
    // The far plane's repeat, in the picture's pixels: the widest separation the picture holds
    // in quantity.
    double patternWidth = 0;
    // The separations searched, in the picture's pixels.
    int minSeparation = 0;
    int maxSeparation = 0;
    bool levelsFromSettings = false;
};

// The picture does not repeat as an autostereogram does, or is too small to hold a repeat.
class ENoRepeatFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws ENoRepeatFound, or std::invalid_argument for an empty picture.
TRevealResult Reveal(const TBitmap& picture, const TRevealRequest& request);

// The results as pictures to save: grey depth levels, grey match quality, and the quick look: the
// picture against itself shifted by the pattern width (the difference of the two, where the far
// plane goes dark and the shape stands out).
TBitmap DepthPicture(const TRevealResult& result);
TBitmap ConfidencePicture(const TRevealResult& result);
TBitmap OverlayPicture(const TBitmap& picture, double patternWidth);

} // namespace dotforge::reveal
