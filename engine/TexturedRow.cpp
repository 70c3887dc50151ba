// Rows of the two textured kinds: links between oversampled columns, the texture tiled outward
// from the centre strip, and the averaging of each group of oversampled columns into one pixel.

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <algorithm>
#include <string>

namespace dotforge {

namespace {

// Keeps every column sum of the tiling, up to WidthOs + 1.5 x PatternWidthOs, within 32 bits.
constexpr std::int64_t kMaxTexturedColumns = std::int64_t{1} << 28;

bool IsTextured(TStereoGramType type) {
    return type == sgtTextured || type == sgtRandomDotTextured;
}

} // namespace

void TStereogram::CheckTexturedGeometry() const {
    const TStereogramSettings& s = RunSettings();
    const TStereogramGeometry& g = RunGeometry();
    if (!IsTextured(s.StereoType)) return;
    // A bitmap without rows or columns passes the presence test but leaves nothing to tile.
    if (s.StereoType == sgtTextured && (s.MaskMap.Width() < 1 || s.MaskMap.Height() < 1))
        throw EStereogramError("MaskMap is empty");
    // Depths at or behind the viewer give no pattern to tile, and the texture mapping would
    // read left of column 0.
    if (g.PatternWidth < 1)
        throw EStereogramError("Separation is " + std::to_string(g.PatternWidth) +
                               " pixels; textured stereograms need at least 1 (check the depths)");
    const std::int64_t oversampling = s.Oversampling;
    if (std::int64_t{s.Width} * oversampling > kMaxTexturedColumns ||
        std::int64_t{g.PatternWidth} * oversampling > kMaxTexturedColumns)
        throw EStereogramError("Textured rows are limited to " +
                               std::to_string(kMaxTexturedColumns) + " oversampled columns");
}

void TStereogram::RenderTexturedRow(int row) {
    const std::int32_t widthOs = RunGeometry().WidthOs;
    std::int32_t* lookLeft = same_.data();
    std::int32_t* lookRight = lookRight_.data();
    for (std::int32_t i = 0; i < widthOs; ++i) {
        lookLeft[i] = i;
        lookRight[i] = i;
    }
    LinkTexturedRow(row);
    ColourTexturedRow(row);
    DownsampleRow(row);
}

void TStereogram::LinkTexturedRow(int row) {
    const std::int32_t widthOs = RunGeometry().WidthOs;
    const std::int32_t oversampling = RunSettings().Oversampling;
    std::int32_t separation = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    // The depth map (and the blur jitter) is consulted once per output pixel; the other
    // oversampled columns of the pixel keep its separation.
    for (std::int32_t x = 0, phase = 0; x < widthOs; ++x) {
        if (phase == 0) {
            ColumnSeparation(x, row);
            separation = currentSeparation_;
        }
        if (++phase == oversampling) phase = 0;
        left = x - separation / 2;
        right = left + separation;
        // A negative separation would link a column to one on its left: no constraint.
        if (separation < 0 || left < 0 || right >= widthOs) continue;
        InsertLink(left, right);
    }
    linkLeft_ = left;
    linkRight_ = right;
}

bool TStereogram::InsertLink(std::int32_t left, std::int32_t right) {
    std::int32_t* lookLeft = same_.data();
    std::int32_t* lookRight = lookRight_.data();
    // A narrower link wins over a wider one at a shared end. The wider one is broken even when
    // the new link is then refused at its other end, so both ends are always checked.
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

void TStereogram::ColourTexturedRow(int row) {
    const TStereogramGeometry& g = RunGeometry();
    const std::int32_t* lookLeft = same_.data();
    const std::int32_t* lookRight = lookRight_.data();
    std::int32_t* colours = rowColours_.data();
    const std::int32_t centre = g.CenterStart;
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
            colours[x] = TextureSample(x, row, (x - centre) / g.PatternWidthOs);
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
            colours[x] = TextureSample(x, row, (centre - x) / g.PatternWidthOs + 1);
        }
    }
    lastCopied_ = lastCopied;
}

std::int32_t TStereogram::TextureSample(int column, int row, std::int32_t factor) const {
    const TStereogramGeometry& g = RunGeometry();
    const std::int32_t textureColumn =
        (column + g.PatternPhase) % g.PatternWidthOs / RunSettings().Oversampling;
    // Exact, so that a tall picture with a large row shift cannot wrap to a negative row.
    const auto textureRow =
        static_cast<std::int32_t>((row + std::int64_t{factor} * g.RowShift) % g.PatternHeight);
    return ReadPixelRGB(maskBuffer_, textureColumn, textureRow);
}

void TStereogram::DownsampleRow(int row) {
    const std::int32_t oversampling = RunSettings().Oversampling;
    const std::int32_t width = RunGeometry().WidthOs / oversampling;
    const std::int32_t* colours = rowColours_.data();
    for (std::int32_t j = 0; j < width; ++j, colours += oversampling) {
        std::int32_t low = 0;
        std::int32_t middle = 0;
        std::int32_t high = 0;
        for (std::int32_t k = 0; k < oversampling; ++k) {
            low += colours[k] & 0xff;
            middle += colours[k] >> 8 & 0xff;
            high += colours[k] >> 16 & 0xff;
        }
        // Each byte of the texture lands, averaged and truncated, in the same byte of the pixel.
        WritePixelBytes(resultBuffer_, j, row, static_cast<std::uint8_t>(low / oversampling),
                        static_cast<std::uint8_t>(middle / oversampling),
                        static_cast<std::uint8_t>(high / oversampling));
    }
}

} // namespace dotforge
