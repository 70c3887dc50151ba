// Rows of the two textured kinds: links between oversampled columns, the texture tiled outward
// from the centre strip, and the averaging of each group of oversampled columns into one pixel.

#include "engine/Errors.h"
#include "engine/SettingLimits.h"

#include "engine/Kinds.h"

#include "FastDivisor.h"
#include "RunChecks.h"
#include "RunContext.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace dotforge {

namespace {

// Keeps every column sum of the tiling, up to WidthOs + 1.5 x PatternWidthOs, within 32 bits.
constexpr std::int64_t kMaxTexturedColumns = std::int64_t{1} << 28;

// Every column its own partner. Blocks of a fixed size let the compiler store several entries
// at once.
void ResetLinks(std::int32_t* entries, std::int32_t columns) {
    constexpr std::int32_t kBlock = 8;
    std::int32_t i = 0;
    for (; i + kBlock <= columns; i += kBlock)
        for (std::int32_t k = 0; k < kBlock; ++k)
            entries[i + k] = i + k;
    for (; i < columns; ++i)
        entries[i] = i;
}

// Truncated averages of each byte over groups of Oversampling columns. The group size is a
// template argument so that the divisions become multiplications. The first and third bytes are
// summed side by side in 16-bit lanes of one word: eight bytes sum to at most 2040.
template <int Oversampling>
void AverageGroups(const std::int32_t* colours, std::int32_t pixels, std::uint8_t* out) {
    constexpr auto kGroup = static_cast<std::uint32_t>(Oversampling);
    for (std::int32_t j = 0; j < pixels; ++j, colours += Oversampling, out += 3) {
        std::uint32_t outer = 0;
        std::uint32_t middle = 0;
        for (int k = 0; k < Oversampling; ++k) {
            const auto colour = static_cast<std::uint32_t>(colours[k]);
            outer += colour & 0x00ff00ffu;
            middle += colour >> 8 & 0xffu;
        }
        // Bits 16 to 23 go to the first byte of the pixel, bits 0 to 7 to the third.
        out[0] = static_cast<std::uint8_t>((outer >> 16) / kGroup);
        out[1] = static_cast<std::uint8_t>(middle / kGroup);
        out[2] = static_cast<std::uint8_t>((outer & 0xffffu) / kGroup);
    }
}

using TAverageGroups = void (*)(const std::int32_t*, std::int32_t, std::uint8_t*);
constexpr TAverageGroups kAverageGroups[] = {AverageGroups<1>, AverageGroups<2>, AverageGroups<3>,
                                             AverageGroups<4>, AverageGroups<5>, AverageGroups<6>,
                                             AverageGroups<7>, AverageGroups<8>};
static_assert(std::size(kAverageGroups) == std::size_t{limits::kOversampling.high},
              "one averaging variant for every oversampling the settings allow");

void LinkTexturedRow(const TRunContext& run, TRowWorkspace& workspace, int row) {
    const std::int32_t widthOs = run.geometry.WidthOs;
    const std::int32_t oversampling = run.settings.Oversampling;
    std::int32_t* lookLeft = workspace.same.data();
    std::int32_t* lookRight = workspace.lookRight.data();
    const auto linkPixel = [=](std::int32_t pixel, std::int32_t separation) {
        // A negative separation would link a column to one on its left: no constraint.
        if (separation < 0) return;
        const std::int32_t half = separation / 2;
        // The columns of this pixel whose constraint lies inside the row.
        const std::int32_t first = std::max(pixel, half);
        const std::int32_t last = std::min(pixel + oversampling, widthOs - (separation - half));
        for (std::int32_t x = first; x < last; ++x)
            InsertLookLink(lookLeft, lookRight, x - half, x - half + separation);
    };
    // The depth map (and the blur jitter) is consulted once per output pixel; the other
    // oversampled columns of the pixel keep its separation.
    if (run.settings.Blur == TBlurType::blurNone) {
        const std::int32_t pixels = widthOs > 0 ? (widthOs - 1) / oversampling + 1 : 0;
        ForEachUnblurredSeparation(run, row, pixels, [&](std::int32_t j, std::int32_t separation) {
            linkPixel(j * oversampling, separation);
        });
        return;
    }
    for (std::int32_t pixel = 0; pixel < widthOs; pixel += oversampling)
        linkPixel(pixel, ColumnSeparation(run, workspace, pixel, row).separation);
}

// The texture samples of one row. Each needs the texture column and the repeat of its column:
// divisions by the pattern width and the oversampling, which exact divisors make cheap, and the
// texture row of the repeat, kept while the repeat stays the same.
class TTextureSampler {
  public:
    TTextureSampler(const TRunContext& run, int row)
        : run_(run), row_(row), pattern_(static_cast<std::uint32_t>(run.geometry.PatternWidthOs)),
          oversampling_(static_cast<std::uint32_t>(run.settings.Oversampling)) {}

    // How many whole patterns fit into distance columns.
    std::int32_t Repeats(std::int32_t distance) const {
        return static_cast<std::int32_t>(pattern_.Div(static_cast<std::uint32_t>(distance)));
    }

    std::int32_t Sample(std::int32_t column, std::int32_t factor) {
        const TStereogramGeometry& g = run_.geometry;
        if (factor != factor_) {
            factor_ = factor;
            // Exact, so that a tall picture with a large row shift cannot wrap to a negative row.
            textureRow_ = static_cast<std::int32_t>((row_ + std::int64_t{factor} * g.RowShift) %
                                                    g.PatternHeight);
        }
        const std::uint32_t phase =
            pattern_.Mod(static_cast<std::uint32_t>(column + g.PatternPhase));
        const auto textureColumn = static_cast<std::int32_t>(oversampling_.Div(phase));
        return ReadPixelRGB(run_.mask, textureColumn, textureRow_);
    }

  private:
    const TRunContext& run_;
    const int row_;
    const TFastDivisor pattern_;
    const TFastDivisor oversampling_;
    std::int32_t factor_ = -1; // no repeat has a negative factor
    std::int32_t textureRow_ = 0;
};

void DownsampleRow(TRunContext& run, const TRowWorkspace& workspace, int row) {
    const std::int32_t oversampling = run.settings.Oversampling;
    const std::int32_t pixels = std::min(run.geometry.WidthOs / oversampling, run.result.Width());
    if (pixels <= 0) return;
    kAverageGroups[oversampling - 1](workspace.rowColours.data(), pixels,
                                     run.result.Scanlines()[row]);
}

} // namespace

std::optional<TResolveFailure> TexturedRefusal(const TStereogramSettings& s,
                                               const TStereogramGeometry& g) {
    if (!KindRule(s.StereoType).tilesPicture) return std::nullopt;
    TResolveFailure refusal;
    refusal.settings = s;
    // A far plane in front of the picture plane, or only a few pixels behind it, leaves no
    // pattern to tile, and the texture mapping would read left of texture column 0.
    if (g.PatternWidth < 1) {
        refusal.check = TRunCheck::PatternTooNarrow;
        refusal.message = "Separation is " + std::to_string(g.PatternWidth) +
                          " pixels; textured stereograms need at least 1 (check the depths)";
        return refusal;
    }
    // SetOversampling keeps it within these bounds; the averaging has one variant per value.
    if (s.Oversampling < limits::kOversampling.low || s.Oversampling > limits::kOversampling.high) {
        refusal.check = TRunCheck::OversamplingRange;
        refusal.message = "Oversampling must lie between " +
                          std::to_string(limits::kOversampling.low) + " and " +
                          std::to_string(limits::kOversampling.high);
        return refusal;
    }
    const std::int64_t oversampling = s.Oversampling;
    if (std::int64_t{s.Width} * oversampling > kMaxTexturedColumns ||
        std::int64_t{g.PatternWidth} * oversampling > kMaxTexturedColumns) {
        refusal.check = TRunCheck::TexturedColumns;
        refusal.message = "Textured rows are limited to " + std::to_string(kMaxTexturedColumns) +
                          " oversampled columns";
        return refusal;
    }
    return std::nullopt;
}

void CheckTexturedGeometry(const TRunContext& run) {
    if (const std::optional<TResolveFailure> refusal = TexturedRefusal(run.settings, run.geometry))
        throw EStereogramError(refusal->message);
}

void RenderTexturedRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    ResetLinks(workspace.same.data(), run.geometry.WidthOs);
    ResetLinks(workspace.lookRight.data(), run.geometry.WidthOs);
    LinkTexturedRow(run, workspace, row);
    ColourTexturedRow(run, workspace, row);
    DownsampleRow(run, workspace, row);
}

void ColourTexturedRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    const TStereogramGeometry& g = run.geometry;
    const std::int32_t* lookLeft = workspace.same.data();
    const std::int32_t* lookRight = workspace.lookRight.data();
    std::int32_t* colours = workspace.rowColours.data();
    const std::int32_t centre = g.CenterStart;
    TTextureSampler texture(run, row);
    // A pattern wider than the row puts the centre strip's start left of column 0; the columns
    // that exist keep their place in the tiling.
    std::int32_t lastCopied = -10;
    for (std::int32_t x = std::max(centre, 0); x < g.WidthOs; ++x) {
        const std::int32_t partner = lookLeft[x];
        // A partner left of the centre strip has no colour yet; the left half copies it later.
        if (partner != x && partner >= centre) {
            colours[x] = colours[partner];
            lastCopied = x;
        } else if (x - 1 == lastCopied) {
            colours[x] = colours[x - 1];
        } else {
            colours[x] = texture.Sample(x, texture.Repeats(x - centre));
        }
    }
    lastCopied = -10;
    for (std::int32_t x = std::min(centre, g.WidthOs) - 1; x >= 0; --x) {
        const std::int32_t partner = lookRight[x];
        if (partner != x) {
            colours[x] = colours[partner];
            lastCopied = x;
        } else if (x + 1 == lastCopied) {
            colours[x] = colours[x + 1];
        } else {
            // The first column of each repeat on the left already takes the next repeat's shift.
            colours[x] = texture.Sample(x, texture.Repeats(centre - x) + 1);
        }
    }
}

} // namespace dotforge
