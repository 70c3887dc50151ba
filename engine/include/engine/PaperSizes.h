#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotforge {

// A sheet to print on, in inches, portrait (the width is the shorter side).
struct TPaperSize {
    std::string name;
    double widthInches;
    double heightInches;

    bool operator==(const TPaperSize&) const = default;
};

// The sheets a print can be sized for: ISO A5 to A0, US letter, legal and tabloid.
const std::vector<TPaperSize>& PaperSizes();

// "a4" or "a4:landscape" (the sides swapped); nothing for a name not in PaperSizes.
std::optional<TPaperSize> PaperNamed(std::string_view text);

} // namespace dotforge
