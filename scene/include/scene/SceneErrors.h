#pragma once

#include <stdexcept>

namespace dotforge::scene {

// A model or a text that cannot become a depth picture; the message says which and why, in words
// a user can act on. Nothing is half made when it is raised.
class ESceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace dotforge::scene
