#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace dotforge {

struct TCodePoint {
    char32_t value = 0;
    std::size_t length = 0; // bytes
};

// The code point whose bytes start at `at` (before the end of `text`); nullopt where they are no
// UTF-8 sequence: a byte that cannot lead one, a sequence the text ends within, or a missing
// continuation byte. Each caller decides what a broken sequence means (refused text, a
// replacement glyph). Overlong forms are taken for what they spell.
std::optional<TCodePoint> DecodeUtf8At(std::string_view text, std::size_t at);

} // namespace dotforge
