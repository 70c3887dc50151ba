// Coloured-dot rows: fast random-dot rows among which colours of the mask picture are scattered.
// The mask is changed only in the run's working copy, and only in the row being rendered.

#include "engine/Stereogram.h"

namespace dotforge {

namespace {

// Only pure black counts as no colour: the integer colour of the pixel is not 0.
bool IsColoured(const TFastDIBVesk& mask, int column, int row) {
    return mask.GetPixel(row, column) != TDibColor{};
}

} // namespace

void TStereogram::RenderColoredDotRow(int row) {
    const int width = RunSettings().Width;
    std::int32_t* same = same_.data();
    for (int x = 0; x <= width; ++x)
        same[x] = x;
    for (int x = 0; x < width; ++x) {
        ColumnSeparation(x, row);
        if (LinkSame(x)) ExchangeMask(x, row);
    }
    for (int x = width - 1; x >= 0; --x) {
        if (same[x] != x)
            resultBuffer_.SetPixel(row, x, resultBuffer_.GetPixel(row, same[x]));
        else
            NewDot(x, row);
        ColourFromMask(x, row);
    }
}

// Trades mask pixels between a column and the left end of its link, so that mask colours
// drift along the links. Also runs when the walk found the link already in place.
void TStereogram::ExchangeMask(int column, int row) {
    if (!IsColoured(maskBuffer_, column, row)) return;
    // The left end, as the walk left it, may lie right of the column.
    if (random_.Next(2) == 1)
        maskBuffer_.SetPixel(row, linkLeft_, maskBuffer_.GetPixel(row, column));
    else
        maskBuffer_.SetPixel(row, column, maskBuffer_.GetPixel(row, linkLeft_));
}

void TStereogram::ColourFromMask(int column, int row) {
    if (!IsColoured(maskBuffer_, column, row)) return;
    // One chance in 16 - DotIntensity div 10: a higher intensity lets more mask colour through.
    const auto chances = static_cast<std::uint32_t>(16 - RunSettings().DotIntensity / 10);
    if (random_.Next(chances) != 1) return;
    const std::int32_t partner = same_[column];
    const int source = random_.Next(2) == 1 ? column : partner;
    const TDibColor colour = maskBuffer_.GetPixel(row, source);
    resultBuffer_.SetPixel(row, column, colour);
    resultBuffer_.SetPixel(row, partner, colour);
}

} // namespace dotforge
