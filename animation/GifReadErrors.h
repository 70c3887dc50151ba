#pragma once

#include <string>

namespace dotforge::animation {

// giflib's read error as a reader understands it ("it ends early", "it is not a GIF picture");
// giflib's own text is terse and is missing for some codes. Throws std::bad_alloc for its
// out-of-memory code, which the program reports as every other lack of memory.
std::string GifReadReason(int code);

} // namespace dotforge::animation
