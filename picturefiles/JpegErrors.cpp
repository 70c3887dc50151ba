/*
 * Routes libjpeg's error callbacks into the manager. A fatal error stores its code and text there,
 * then jumps to the setjmp in CallJpegGuarded, so the jump target is valid only while a step runs.
 */
#include "JpegErrors.h"

#include <jerror.h>

namespace dotforge {

namespace {

const char* const kAddonMessages[] = {"Too many scans in a progressive file (more than %d)"};

TJpegErrorManager& ManagerOf(j_common_ptr info) {
    // pub is the first member, so the library's pointer is also a pointer to the manager.
    return *reinterpret_cast<TJpegErrorManager*>(info->err);
}

[[noreturn]] void RecordAndJump(j_common_ptr info) {
    TJpegErrorManager& manager = ManagerOf(info);
    manager.code = manager.pub.msg_code;
    manager.pub.format_message(info, manager.text);
    std::longjmp(manager.jump, 1);
}

void NoteEarlyEnd(j_common_ptr info, int level) {
    // A negative level marks a warning; trace messages come with 0 or more.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) ManagerOf(info).endedEarly = true;
}
void DropOutput(j_common_ptr) {}

} // namespace

jpeg_error_mgr* InitJpegErrorManager(TJpegErrorManager& manager) {
    jpeg_std_error(&manager.pub);
    // The overrides must follow jpeg_std_error, which sets these same fields.
    manager.pub.error_exit = RecordAndJump;
    manager.pub.emit_message = NoteEarlyEnd;
    manager.pub.output_message = DropOutput;
    manager.pub.addon_message_table = kAddonMessages;
    // Text is looked up at code minus first, here 1000 - 1000 = entry 0.
    manager.pub.first_addon_message = kJpegTooManyScans;
    manager.pub.last_addon_message = kJpegTooManyScans;
    return &manager.pub;
}

bool CallJpegGuarded(TJpegErrorManager& manager, void (*step)(void* context), void* context) {
    if (setjmp(manager.jump) != 0) return false;
    step(context);
    return true;
}

} // namespace dotforge
