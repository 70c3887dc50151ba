#include "picturefiles/PhysicalSize.h"

#include <stdexcept>
#include <string>

namespace dotforge {

std::uint16_t CheckedDpi(TPhysicalSize size) {
    if (size.dpi < 1 || size.dpi > kMaxDpi)
        throw std::invalid_argument("a DPI of " + std::to_string(size.dpi) + " is outside 1 to " +
                                    std::to_string(kMaxDpi));
    return static_cast<std::uint16_t>(size.dpi);
}

std::uint32_t PixelsPerMetre(TPhysicalSize size) {
    // DPI / 0.0254 is DPI * 10000 / 254 exactly; in whole numbers there is no binary fraction to
    // round wrongly. Adding half the divisor rounds half away from zero, though no tie can come
    // up: DPI * 10000 is even, so its remainder by 254 is never 127.
    const std::int64_t scaled = std::int64_t{CheckedDpi(size)} * 10000;
    return static_cast<std::uint32_t>((scaled + 127) / 254);
}

} // namespace dotforge
