// The density a PNG file of the module states: the picture files' own rule, so that a page's
// download and the command line's file say the same DPI.

#include "Bindings.h"

#include "picturefiles/PhysicalSize.h"

#include <algorithm>
#include <stdexcept>

namespace dotforge::web {

using emscripten::val;

val PngDensity(const val& dpi) {
    try {
        if (!dpi.isNumber() || !val::global("Number").call<bool>("isInteger", dpi))
            throw EPageError("TypeError", "dpi is not a whole number");
        std::uint32_t pixelsPerMetre = 0;
        try {
            pixelsPerMetre = PixelsPerMetre(TPhysicalSize{static_cast<std::int32_t>(
                std::clamp(dpi.as<double>(), -1.0, static_cast<double>(kMaxDpi) + 1))});
        } catch (const std::invalid_argument& outside) {
            throw EPageError("RangeError", std::string("dpi: ") + outside.what());
        }
        val answer = val::object();
        answer.set("pixelsPerMetre", static_cast<double>(pixelsPerMetre));
        return answer;
    } catch (...) {
        return ErrorObject(std::current_exception());
    }
}

} // namespace dotforge::web
