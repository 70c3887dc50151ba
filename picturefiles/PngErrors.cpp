#include "PngErrors.h"

#include <cstdio>

namespace dotforge {

[[noreturn]] void RecordPngErrorAndJump(png_structp png, png_const_charp message) {
    auto* state = static_cast<TPngErrorState*>(png_get_error_ptr(png));
    // Copied before the jump, because the message may live in a frame the jump discards; longer
    // text is cut to 255 characters.
    std::snprintf(state->text, sizeof state->text, "%s", message ? message : "unknown error");
    std::longjmp(state->jump, 1);
}

void DropPngWarning(png_structp, png_const_charp) {}

bool CallPngGuarded(TPngErrorState& state, void (*step)(void* context), void* context) {
    // The direct call returns 0; a jump returns here with 1.
    if (setjmp(state.jump) != 0) return false;
    step(context);
    return true;
}

} // namespace dotforge
