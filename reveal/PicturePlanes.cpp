/*
 * Splits a bitmap into byte planes in two passes over its rows. The first decides between one
 * plane and three, which fixes the buffer's size; the second copies the channels.
 */
#include "PicturePlanes.h"

#include <span>

namespace dotforge::reveal {
namespace {

// Stops at the first coloured pixel, so a single one gives the whole picture three planes. The row
// is the caller's scratch buffer.
bool IsGrey(const TBitmap& picture, std::vector<TDibColor>& row) {
    for (int y = 0; y < picture.Height(); ++y) {
        picture.ColoursOfRow(y, row);
        for (const TDibColor& c : row)
            if (c.r != c.g || c.g != c.b) return false;
    }
    return true;
}

} // namespace

TPlanes PlanesOf(const TBitmap& picture) {
    TPlanes planes;
    planes.width = picture.Width();
    planes.height = picture.Height();
    std::vector<TDibColor> row(static_cast<std::size_t>(planes.width));
    // Grey pictures match on one plane: a third of the work, and the same costs.
    planes.channels = IsGrey(picture, row) ? 1 : 3;
    const std::size_t plane = static_cast<std::size_t>(planes.width) * planes.height;
    planes.values.resize(plane * planes.channels);
    for (int y = 0; y < planes.height; ++y) {
        picture.ColoursOfRow(y, row);
        std::uint8_t* out = planes.values.data() + static_cast<std::size_t>(y) * planes.width;
        for (int x = 0; x < planes.width; ++x) {
            out[x] = row[x].r;
            if (planes.channels == 3) {
                // Planes lie end to end: in a 4 by 3 picture green starts at 12 and blue at 24.
                out[plane + x] = row[x].g;
                out[2 * plane + x] = row[x].b;
            }
        }
    }
    return planes;
}

} // namespace dotforge::reveal
