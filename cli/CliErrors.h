#pragma once

#include <stdexcept>

namespace dotforge::cli {

// A command line that cannot be carried out as written (status 2, with the usage text), found
// after the options were parsed.
class EUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace dotforge::cli
