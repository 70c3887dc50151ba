#pragma once

#include <stdexcept>
#include <string>

namespace dotforge {

// Every failure the engine raises: validation failures carry their own message, arithmetic
// failures the run-time library's wording so that users see the same texts everywhere.
class EStereogramError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EZeroDivide : public EStereogramError {
  public:
    EZeroDivide() : EStereogramError("Floating point division by zero") {}
};

class EInvalidOp : public EStereogramError {
  public:
    EInvalidOp() : EStereogramError("Invalid floating point operation") {}
};

class EOverflow : public EStereogramError {
  public:
    EOverflow() : EStereogramError("Floating point overflow") {}
};

class EDivByZero : public EStereogramError {
  public:
    EDivByZero() : EStereogramError("Division by zero") {}
};

class EOutOfMemory : public EStereogramError {
  public:
    EOutOfMemory() : EStereogramError("Out of memory") {}
};

} // namespace dotforge
