/*
 * Turns a paper name such as "a4" or "a4:landscape" into a width and height in inches, by
 * searching one fixed table of portrait sizes and swapping the sides when the suffix is there.
 */
#include "engine/PaperSizes.h"

#include <utility>

namespace dotforge {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr std::string_view kLandscape = ":landscape";

TPaperSize Iso(const char* name, double shortMillimetres, double longMillimetres) {
    return {name, shortMillimetres / kMillimetresPerInch, longMillimetres / kMillimetresPerInch};
}

} // namespace

const std::vector<TPaperSize>& PaperSizes() {
    static const std::vector<TPaperSize> sizes{
        Iso("a5", 148, 210), Iso("a4", 210, 297), Iso("a3", 297, 420),
        Iso("a2", 420, 594), Iso("a1", 594, 841), Iso("a0", 841, 1189),
        {"letter", 8.5, 11}, {"legal", 8.5, 14},  {"tabloid", 11, 17},
    };
    return sizes;
}

std::optional<TPaperSize> PaperNamed(std::string_view text) {
    // Strictly longer, so a bare ":landscape" keeps its text and matches no paper.
    const bool landscape = text.size() > kLandscape.size() &&
                           text.substr(text.size() - kLandscape.size()) == kLandscape;
    if (landscape) text.remove_suffix(kLandscape.size());
    // Taken by value: the swap and the longer name must not reach the shared table.
    for (TPaperSize paper : PaperSizes()) {
        if (paper.name != text) continue;
        if (landscape) {
            std::swap(paper.widthInches, paper.heightInches);
            paper.name += kLandscape;
        }
        return paper;
    }
    return std::nullopt;
}

} // namespace dotforge
