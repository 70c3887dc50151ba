#pragma once

// What one generation run works on, and the row renderers that work on it. Only the engine and
// its tests include this header.

#include "Arithmetic.h"
#include "engine/Random.h"
#include "engine/StereogramTypes.h"
#include "pixelbuffer/FastDibVesk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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

// What each thread rendering rows has to itself: the generator it draws from and the
// per-column working arrays.
struct TRowWorkspace {
    TRandom random;
    // For each column its right partner or itself. The textured rows use it as LookLeft: each
    // column's left partner or itself.
    std::vector<std::int32_t> same;
    std::vector<std::int32_t> lookRight;
    std::vector<std::int32_t> rowColours;
    std::array<TBlurredLevel, 256> blurredLevels{};
};

// The settings and geometry a run started with, its pixel buffers, and the workspace of the
// caller's thread. The result and depth buffers belong to the engine, which keeps them between
// runs (except a poster-sized depth buffer, released after its run): a buffer of the same size is
// used again, where a new one costs the kernel a page fault per page.
struct TRunContext {
    TRunContext(const TStereogramSettings& settings, const TStereogramGeometry& geometry,
                TFastDIBVesk& result, TFastDIBVesk& depth)
        : settings(settings), geometry(geometry), result(result), depth(depth) {}

    TStereogramSettings settings;
    TStereogramGeometry geometry;
    TFastDIBVesk& result;
    TFastDIBVesk& depth;
    TFastDIBVesk mask;
    TRowWorkspace workspace;
};

// Every run gets at least this many entries per working array: the classic row width.
inline constexpr std::int32_t kMinColumns = 8193;

// Loads the depth and mask buffers, sizes the result buffer and the working arrays; raises "Out
// of memory" when any of them cannot be had.
void PrepareBuffers(TRunContext& run);
// Sizes a workspace's arrays for the run's rows; raises "Out of memory".
void SizeWorkspace(const TRunContext& run, TRowWorkspace& workspace);
// Refuses textured settings whose tiling cannot be computed.
void CheckTexturedGeometry(const TRunContext& run);

// Renders one row with the workspace's arrays, drawing from its generator.
void RenderRow(TRunContext& run, TRowWorkspace& workspace, int row);
void RenderFastRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row);
void RenderColoredDotRow(TRunContext& run, TRowWorkspace& workspace, int row);
void RenderTexturedRow(TRunContext& run, TRowWorkspace& workspace, int row);
// The two passes of a fast random-dot row, for threads that start its draws elsewhere: the
// links, which draw nothing without blur, then the colours. FreeColumns counts the columns the
// colour pass gives a new dot, from the links in place.
void LinkFastRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row);
std::int32_t FreeColumns(const TRunContext& run, const TRowWorkspace& workspace);
void ColourFastRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row);
// Renders every row, calling finished in the caller's thread after each, in row order, until it
// returns false (then returns false). Uses the threads the settings allow where the picture
// comes out the same.
bool RenderAllRows(TRunContext& run, const std::function<bool(int row)>& finished);
// The random-dot texture of the random-dot textured kind, drawn before the first row.
void MakeRandomTexture(TRunContext& run);

// The per-column steps shared by the row renderers. Inline: they run for every column of every
// row, and a call per step costs as much as the step.

inline std::int32_t DepthLevelOf(std::int32_t value) {
    // Equal to Trunc(value / 16777215 * 255) for every 24-bit value, without the rounding risk:
    // 16777215 is 255 x 65793.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) / 65793u);
}

// A pixel as one integer: its first byte in bits 16 to 23, its third byte in bits 0 to 7.
inline std::int32_t ReadPixelRGB(const TFastDIBVesk& buffer, int column, int row) {
    const TDibColor c = buffer.GetPixel(row, column);
    return c.b << 16 | c.g << 8 | c.r;
}

inline void WritePixelBytes(TFastDIBVesk& buffer, int column, int row, std::uint8_t red,
                            std::uint8_t green, std::uint8_t blue) {
    buffer.SetPixel(row, column, TDibColor{blue, green, red});
}

struct TColumnSeparation {
    std::int32_t depthLevel;
    std::int32_t separation; // in oversampled pixels
};

// The blurred separation of a depth level: draws the jitter.
std::int32_t BlurredSeparation(const TRunContext& run, TRowWorkspace& workspace,
                               std::int32_t level);

// Reads the column's depth level and draws its blur jitter, if any.
inline TColumnSeparation ColumnSeparation(const TRunContext& run, TRowWorkspace& workspace,
                                          int column, int row) {
    const TStereogramGeometry& g = run.geometry;
    const std::int32_t xd = arith::Div(column, run.settings.Oversampling);
    const int depthX = xd - g.DepthOffsetX;
    const int depthY = row - g.DepthOffsetY;
    const bool onDepthMap =
        depthY >= 0 && depthY < run.depth.Height() && depthX >= 0 && depthX < run.depth.Width();
    const std::int32_t level =
        onDepthMap ? DepthLevelOf(ReadPixelRGB(run.depth, depthX, depthY)) : 0;
    if (run.settings.Blur == TBlurType::blurNone) return {level, g.SeparationTable[level]};
    return {level, BlurredSeparation(run, workspace, level)};
}

// Calls visit(j, separation) for j = 0 to count - 1, in that order: the unblurred separation of
// depth column j, the column ColumnSeparation reads for column j x Oversampling. Without blur a
// row's separations need no draws, so the columns off the depth picture are told apart once per
// row instead of once per column.
template <class Visit>
inline void ForEachUnblurredSeparation(const TRunContext& run, int row, std::int32_t count,
                                       Visit visit) {
    const TStereogramGeometry& g = run.geometry;
    const std::int32_t far = g.SeparationTable[0];
    const std::int64_t depthY = std::int64_t{row} - g.DepthOffsetY;
    const bool rowOnDepthMap = depthY >= 0 && depthY < run.depth.Height();
    // Columns first to last lie on the depth picture.
    const std::int64_t first = rowOnDepthMap ? std::max<std::int64_t>(g.DepthOffsetX, 0) : 0;
    const std::int64_t last =
        rowOnDepthMap
            ? std::min<std::int64_t>(std::int64_t{g.DepthOffsetX} + run.depth.Width(), count)
            : 0;
    std::int32_t j = 0;
    if (first < last) {
        for (; j < first; ++j)
            visit(j, far);
        const std::uint8_t* pixel =
            run.depth.Scanlines()[static_cast<std::size_t>(depthY)] + 3 * (first - g.DepthOffsetX);
        for (; j < last; ++j, pixel += 3) {
            // As ReadPixelRGB reads it.
            visit(j, g.SeparationTable[DepthLevelOf(pixel[0] << 16 | pixel[1] << 8 | pixel[2])]);
        }
    }
    for (; j < count; ++j)
        visit(j, far);
}

struct TLink {
    std::int32_t left;
    std::int32_t right;
};

// Inserts the constraint that column's separation makes into same (entries 0 to width - 1);
// returns the link as the walk left it, or nothing when the column makes no constraint.
inline std::optional<TLink> LinkSame(std::int32_t* same, std::int32_t width, int column,
                                     std::int32_t separation) {
    // A negative separation would link leftwards, which the colouring pass cannot serve.
    if (separation < 0) return std::nullopt;
    // Half of a separation that is not negative: a shift, without the rounding toward zero.
    TLink link{column - static_cast<std::int32_t>(static_cast<std::uint32_t>(separation) >> 1), 0};
    link.right = link.left + separation;
    if (link.left < 0 || link.right >= width) return std::nullopt;
    std::int32_t k = same[link.left];
    while (k != link.left && k != link.right) {
        if (k < link.right) {
            link.left = k;
        } else {
            link.left = link.right;
            link.right = k;
        }
        k = same[link.left];
    }
    same[link.left] = link.right;
    return link;
}

// A random dot: black or white by the dot intensity, or one of the colour draws. blueLevels is 4
// for the dots of a row and 5 for those of the random texture.
inline TDibColor RandomDotColour(TRandom& random, TRandomDotColorType colours,
                                 std::int32_t intensity, std::uint32_t blueLevels) {
    if (colours == TRandomDotColorType::dctBlackWhite) {
        const std::uint8_t v = random.Next(100) <= static_cast<std::uint32_t>(intensity) ? 0 : 255;
        return TDibColor{v, v, v};
    }
    // Drawn red, green, blue: the order decides the picture for a given seed.
    const auto red = static_cast<std::uint8_t>(64 * random.Next(4) + 64);
    const auto green = static_cast<std::uint8_t>(64 * random.Next(4) + 64);
    const auto blue = static_cast<std::uint8_t>(64 * random.Next(blueLevels) + 64);
    return TDibColor{blue, green, red};
}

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
void ColourTexturedRow(TRunContext& run, TRowWorkspace& workspace, int row);

} // namespace dotforge
