#pragma once

#include "job/KeywordReader.h"

#include <emscripten/val.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace dotforge::web {

// A mistake in what the page gave, to be raised in JavaScript as an error of that name:
// TypeError for a setting no function knows or a value of the wrong type, RangeError for a value
// outside what the command line accepts.
class EPageError : public std::runtime_error {
  public:
    EPageError(const char* name, const std::string& message)
        : std::runtime_error(message), name_(name) {}
    const char* Name() const { return name_; }

  private:
    const char* name_;
};

// What render(), geometry() and reveal() take as settings: the engine's settings under Python's
// keyword names, and what a run needs beyond them. Checked as strictly as Python checks its
// keywords; clamping is left to the engine's writers.
using TPageSettings = job::TKeywordSettings;

// A setting set to null or undefined counts as not given. `function` names the caller in
// messages; names in `refused` are not taken by it.
TPageSettings ReadPageSettings(const emscripten::val& object, const char* function,
                               std::initializer_list<const char*> refused = {});

} // namespace dotforge::web
