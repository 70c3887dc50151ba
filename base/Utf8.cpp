/*
 * Decodes one UTF-8 sequence: the lead byte gives its length, and each continuation byte adds six
 * bits.
 */
#include "base/Utf8.h"

namespace dotforge {

std::optional<TCodePoint> DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80       ? 0
                      : lead >> 5 == 6  ? 1
                      : lead >> 4 == 14 ? 2
                      : lead >> 3 == 30 ? 3
                                        : -1;
    if (extra < 0 || at + extra >= text.size()) return std::nullopt;
    // The mask strips the length bits, leaving 0x1F, 0x0F or 0x07. For 0xC3 0xA9 the value starts
    // at 3 and becomes 3 << 6 | 0x29 = 0xE9.
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next >> 6 != 2) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    return TCodePoint{value, static_cast<std::size_t>(extra) + 1};
}

} // namespace dotforge
