#pragma once

// The one place where libpng's fatal errors cross into our code.
//
// libpng reports a fatal error through the error callback, which must not return. Throwing a C++
// exception through libpng's C frames is not safe, so the callback records the message and
// longjmps back to CallPngGuarded. Only the guarded step's frame and libpng's own frames are
// skipped, and a step owns no objects with destructors: everything it touches is owned by the
// caller, above the setjmp. The caller then throws.

#include <csetjmp>

#include <png.h>

namespace dotforge {

struct TPngErrorState {
    std::jmp_buf jump{};
    char text[256]{};
};

// Callbacks for png_create_read_struct / png_create_write_struct, with the state as error
// pointer. Warnings are dropped.
[[noreturn]] void RecordPngErrorAndJump(png_structp png, png_const_charp message);
void DropPngWarning(png_structp png, png_const_charp message);

// Runs step(context) with the error callback armed. False when libpng gave up: the state then
// holds its message. step must own no objects with destructors.
bool CallPngGuarded(TPngErrorState& state, void (*step)(void* context), void* context);

} // namespace dotforge
