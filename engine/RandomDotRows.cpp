// Fast random-dot rows, and coloured-dot rows: the same rows among which colours of the mask
// picture are scattered. The mask is changed only in the run's working copy, and only in the row
// being rendered.

#include "RunContext.h"

namespace dotforge {

namespace {

// Only pure black counts as no colour: the integer colour of the pixel is not 0.
bool IsColoured(const TFastDIBVesk& mask, int column, int row) {
    return mask.GetPixel(row, column) != TDibColor{};
}

// Links every column to its partner. The coloured-dot rows hook into the pass.
template <class AfterLink>
void LinkRandomDotRow(const TRunContext& run, TRowWorkspace& workspace, int row,
                      AfterLink afterLink) {
    const int width = run.settings.Width;
    std::int32_t* same = workspace.same.data();
    for (int x = 0; x <= width; ++x)
        same[x] = x;
    for (int x = 0; x < width; ++x) {
        const std::optional<TLink> link =
            LinkSame(same, width, x, ColumnSeparation(run, workspace, x, row).separation);
        if (link) afterLink(x, *link);
    }
}

// Colours the row from right to left: a linked column copies its partner, a free one gets a new
// dot. The coloured-dot rows hook into the pass, drawing from the pass's generator.
template <class AfterColour>
void ColourRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row,
                        AfterColour afterColour) {
    // Locals through the row, not the run's fields: the pixels are written a byte at a time, and
    // as far as the compiler knows a byte store may change any field, which it would then read
    // again for every pixel.
    const TRandomDotColorType colours = run.settings.RandomDotColor;
    const std::int32_t intensity = run.settings.DotIntensity;
    TRandom random = workspace.random;
    const std::int32_t* same = workspace.same.data();
    std::uint8_t* line = run.result.Scanlines()[row];
    for (int x = run.settings.Width - 1; x >= 0; --x) {
        std::uint8_t* pixel = line + 3 * x;
        if (same[x] != x) {
            const std::uint8_t* partner = line + 3 * same[x];
            pixel[0] = partner[0];
            pixel[1] = partner[1];
            pixel[2] = partner[2];
        } else {
            const TDibColor dot = RandomDotColour(random, colours, intensity, 4);
            pixel[0] = dot.b;
            pixel[1] = dot.g;
            pixel[2] = dot.r;
        }
        afterColour(x, random);
    }
    workspace.random = random;
}

// Trades mask pixels between a column and the left end of its link, so that mask colours drift
// along the links. Also runs when the walk found the link already in place.
void ExchangeMask(TRunContext& run, TRowWorkspace& workspace, int column, int row,
                  const TLink& link) {
    if (!IsColoured(run.mask, column, row)) return;
    // The left end, as the walk left it, may lie right of the column.
    if (workspace.random.Next(2) == 1)
        run.mask.SetPixel(row, link.left, run.mask.GetPixel(row, column));
    else
        run.mask.SetPixel(row, column, run.mask.GetPixel(row, link.left));
}

void ColourFromMask(TRunContext& run, const TRowWorkspace& workspace, TRandom& random, int column,
                    int row) {
    if (!IsColoured(run.mask, column, row)) return;
    // One chance in 16 - DotIntensity div 10: a higher intensity lets more mask colour through.
    const auto chances = static_cast<std::uint32_t>(16 - run.settings.DotIntensity / 10);
    if (random.Next(chances) != 1) return;
    const std::int32_t partner = workspace.same[column];
    const int source = random.Next(2) == 1 ? column : partner;
    const TDibColor colour = run.mask.GetPixel(row, source);
    run.result.SetPixel(row, column, colour);
    run.result.SetPixel(row, partner, colour);
}

} // namespace

void LinkFastRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    const TStereogramSettings& s = run.settings;
    if (s.Blur != TBlurType::blurNone || s.Oversampling != 1) {
        LinkRandomDotRow(run, workspace, row, [](int, const TLink&) {});
        return;
    }
    const int width = s.Width;
    std::int32_t* same = workspace.same.data();
    for (int x = 0; x <= width; ++x)
        same[x] = x;
    ForEachUnblurredSeparation(run, row, width, [same, width](int x, std::int32_t separation) {
        LinkSame(same, width, x, separation);
    });
}

std::int32_t FreeColumns(const TRunContext& run, const TRowWorkspace& workspace) {
    const std::int32_t* same = workspace.same.data();
    std::int32_t free = 0;
    for (int x = 0; x < run.settings.Width; ++x)
        free += same[x] == x;
    return free;
}

void ColourFastRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    ColourRandomDotRow(run, workspace, row, [](int, TRandom&) {});
}

void RenderFastRandomDotRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    LinkFastRandomDotRow(run, workspace, row);
    ColourFastRandomDotRow(run, workspace, row);
}

void RenderColoredDotRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    LinkRandomDotRow(run, workspace, row,
                     [&](int x, const TLink& link) { ExchangeMask(run, workspace, x, row, link); });
    ColourRandomDotRow(run, workspace, row, [&](int x, TRandom& random) {
        ColourFromMask(run, workspace, random, x, row);
    });
}

} // namespace dotforge
