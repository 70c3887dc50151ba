#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dotforge::scene {

// Why a model file could not be used, as far as the reader can tell, for front ends that word it
// in their own language.
enum class TModelFault : std::uint8_t {
    Other,         // nothing more to tell, or not about a model file (a text)
    NotOpened,     // missing, a folder, or not allowed to be read
    Empty,         // no bytes at all
    Truncated,     // it ends before its own header or structure says it does
    Damaged,       // its contents do not make the kind of model its name says
    UnknownKind,   // its contents are no kind of model the reader knows
    NothingToDraw, // read, but with no triangles, or coordinates that are not numbers
    TooLarge,      // more than the reader takes or has the memory for
    ReaderFailed,  // the model library crashed on it or took too long
};

// A model or a text that cannot become a depth picture; the message says which and why, in words
// a user can act on. Nothing is half made when it is raised.
class ESceneError : public std::runtime_error {
  public:
    explicit ESceneError(const std::string& message, TModelFault fault = TModelFault::Other)
        : std::runtime_error(message), fault_(fault) {}

    TModelFault Fault() const { return fault_; }

  private:
    TModelFault fault_;
};

} // namespace dotforge::scene
