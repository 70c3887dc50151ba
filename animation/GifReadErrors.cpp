/*
 * Folds giflib's decoding codes into short clauses that complete a sentence about the file,
 * related codes sharing one clause and codes not listed falling to the general "damaged".
 */
#include "GifReadErrors.h"

#include <gif_lib.h>

#include <new>

namespace dotforge::animation {

std::string GifReadReason(int code) {
    switch (code) {
    case D_GIF_ERR_OPEN_FAILED:
    case D_GIF_ERR_NOT_READABLE:
        return "cannot open it";
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
        return "it ends early, as a file cut short does";
    case D_GIF_ERR_NOT_GIF_FILE:
        return "it is not a GIF picture";
    case D_GIF_ERR_NO_COLOR_MAP:
        return "a frame has no colour table";
    case D_GIF_ERR_DATA_TOO_BIG:
        return "a frame holds more pixels than its size allows";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
        // Leaves by exception, so this case does not fall through to the default.
        throw std::bad_alloc();
    default:
        return "it is damaged";
    }
}

} // namespace dotforge::animation
