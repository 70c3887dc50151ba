#pragma once

// What one generation run works on, and the row renderers that work on it. Only the engine and
// its tests include this header.

#include "engine/Random.h"
#include "engine/StereogramTypes.h"
#include "pixelbuffer/FastDibVesk.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace dotforge {

// Blurred separations of one depth level by jitter draw, computed on first use in a run: the
// extended-precision formula is the same for every column of a level, and far too slow to repeat
// per column.
struct TBlurredLevel {
    bool hasDepth = false;
    std::int32_t jitterDepth = 0;
    std::array<std::int32_t, 10> separation{};
    std::uint16_t known = 0; // bit r: separation[r] is computed
};

// The settings and geometry a run started with, its pixel buffers, its generator and the
// per-column working arrays. The result buffer belongs to the engine, which keeps it after the
// run.
struct TRunContext {
    TRunContext(const TStereogramSettings& settings, const TStereogramGeometry& geometry,
                TFastDIBVesk& result)
        : settings(settings), geometry(geometry), result(result) {}

    TStereogramSettings settings;
    TStereogramGeometry geometry;
    TFastDIBVesk& result;
    TFastDIBVesk depth;
    TFastDIBVesk mask;
    TRandom random;
    // For each column its right partner or itself. The textured rows use it as LookLeft: each
    // column's left partner or itself.
    std::vector<std::int32_t> same;
    std::vector<std::int32_t> lookRight;
    std::vector<std::int32_t> rowColours;
    std::array<TBlurredLevel, 256> blurredLevels{};
};

// Every run gets at least this many entries per working array: the classic row width.
inline constexpr std::int32_t kMinColumns = 8193;

// Loads the depth and mask buffers, sizes the result buffer and the working arrays; raises "Out
// of memory" when any of them cannot be had.
void PrepareBuffers(TRunContext& run);
// Refuses textured settings whose tiling cannot be computed.
void CheckTexturedGeometry(const TRunContext& run);

void RenderRow(TRunContext& run, int row);
void RenderFastRandomDotRow(TRunContext& run, int row);
void RenderColoredDotRow(TRunContext& run, int row);
void RenderTexturedRow(TRunContext& run, int row);
// The random-dot texture of the random-dot textured kind, drawn before the first row.
void MakeRandomTexture(TRunContext& run);

// The per-column steps shared by the row renderers.

std::int32_t DepthLevelOf(std::int32_t value);
// A pixel as one integer: its first byte in bits 16 to 23, its third byte in bits 0 to 7.
std::int32_t ReadPixelRGB(const TFastDIBVesk& buffer, int column, int row);
void WritePixelBytes(TFastDIBVesk& buffer, int column, int row, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue);

struct TColumnSeparation {
    std::int32_t depthLevel;
    std::int32_t separation; // in oversampled pixels
};
// Reads the column's depth level and draws its blur jitter, if any.
TColumnSeparation ColumnSeparation(TRunContext& run, int column, int row);

struct TLink {
    std::int32_t left;
    std::int32_t right;
};
// Inserts the constraint that column's separation makes into same (entries 0 to width - 1);
// returns the link as the walk left it, or nothing when the column makes no constraint.
std::optional<TLink> LinkSame(std::int32_t* same, std::int32_t width, int column,
                              std::int32_t separation);

// Inserts the constraint (left, right) of a textured row; false when it is refused. A narrower
// link wins over a wider one at a shared end. The wider one is broken even when the new link is
// then refused at its other end, so both ends are always checked. Inline: it is the textured
// row loop's innermost step.
inline bool InsertLookLink(std::int32_t* lookLeft, std::int32_t* lookRight, std::int32_t left,
                           std::int32_t right) {
    bool refused = false;
    const std::int32_t p = lookLeft[right];
    if (p != right) {
        if (p < left) {
            lookRight[p] = p;
            lookLeft[right] = right;
        } else {
            refused = true;
        }
    }
    const std::int32_t q = lookRight[left];
    if (q != left) {
        if (q > right) {
            lookLeft[q] = q;
            lookRight[left] = left;
        } else {
            refused = true;
        }
    }
    if (refused) return false;
    lookLeft[right] = left;
    lookRight[left] = right;
    return true;
}
// Colours rowColours from the links already in place: the right half, then the left half.
void ColourTexturedRow(TRunContext& run, int row);

// A random dot: black or white by the dot intensity, or one of the colour draws. blueLevels is 4
// for the dots of a row and 5 for those of the random texture.
TDibColor RandomDotColour(TRandom& random, TRandomDotColorType colours, std::int32_t intensity,
                          std::uint32_t blueLevels);

} // namespace dotforge
