// The lettering depth map, drawn from a small 5 x 7 pixel font of just the letters it needs.

#include "DepthMaps.h"

#include "Canvas.h"

#include <array>
#include <string_view>

namespace samplegen {
namespace {

struct TGlyph {
    char letter;
    std::array<std::string_view, 7> rows;
};

constexpr std::array<TGlyph, 7> kFont{{
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
}};

constexpr int kCell = 20;       // pixels per font pixel
constexpr int kAdvance = 6;     // font pixels from one letter to the next
constexpr int kLineAdvance = 9; // font pixels from one line to the next
constexpr double kLetterLevel = 230;

bool GlyphCell(char letter, int column, int row) {
    for (const TGlyph& glyph : kFont)
        if (glyph.letter == letter) return glyph.rows[row][column] == '#';
    return false;
}

// Whether the font pixel (column, row) of a line of text is set.
bool TextCell(std::string_view line, int column, int row) {
    const int index = column / kAdvance;
    const int within = column % kAdvance;
    if (column < 0 || index >= static_cast<int>(line.size()) || within >= 5) return false;
    return GlyphCell(line[index], within, row);
}

} // namespace

dotforge::TBitmap Lettering() {
    constexpr std::array<std::string_view, 2> lines{"DOT", "FORGE"};
    constexpr int textHeight = (kLineAdvance + 7) * kCell;
    const int top = (kDepthHeight - textHeight) / 2;
    return Paint(kDepthWidth, kDepthHeight, 1, [&](double x, double y) {
        const int cellRow = static_cast<int>((y - top) / kCell) - (y < top ? 1 : 0);
        const int line = cellRow / kLineAdvance;
        const int row = cellRow % kLineAdvance;
        if (cellRow < 0 || line >= 2 || row >= 7) return Grey(0);
        const int lineWidth = (static_cast<int>(lines[line].size()) * kAdvance - 1) * kCell;
        const double left = (kDepthWidth - lineWidth) / 2.0;
        const int column = static_cast<int>((x - left) / kCell) - (x < left ? 1 : 0);
        return Grey(TextCell(lines[line], column, row) ? kLetterLevel : 0);
    });
}

} // namespace samplegen
