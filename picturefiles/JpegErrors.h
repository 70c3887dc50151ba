#pragma once

// The one place where libjpeg's fatal errors cross into our code.
//
// libjpeg reports a fatal error by calling error_exit, which must not return. Throwing a C++
// exception through libjpeg's C frames is not safe (they carry no unwind tables), so error_exit
// records the message and longjmps back to CallJpegGuarded. Only the guarded step's frame and
// libjpeg's own frames are skipped, and a step owns no objects with destructors: everything it
// touches is owned by the caller, above the setjmp. The caller then throws.

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace dotforge {

// Our own message code, past the library's table: a progressive file with more scans than any
// real encoder writes, which could otherwise keep the decoder busy for minutes.
inline constexpr int kJpegTooManyScans = 1000;
inline constexpr int kJpegMaxScans = 500;

struct TJpegErrorManager {
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
    int code = 0;
    char text[JMSG_LENGTH_MAX]{};
    // The data ran out before the last row: libjpeg made up the rest (grey).
    bool endedEarly = false;
};

// Fills the manager in; put the result into the object's err field before jpeg_create_*.
// Warnings and trace messages are dropped, except that a file that ends early is noted: it is
// decoded as far as its data goes.
jpeg_error_mgr* InitJpegErrorManager(TJpegErrorManager& manager);

// Runs step(context) with the error manager armed. False when libjpeg gave up: the manager then
// holds the message code and text. step must own no objects with destructors.
bool CallJpegGuarded(TJpegErrorManager& manager, void (*step)(void* context), void* context);

} // namespace dotforge
