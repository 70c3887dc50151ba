#pragma once

#include "WebKeywords.h"
#include "job/RenderJob.h"

#include <emscripten/val.h>

#include <exception>

namespace dotforge::web {

// What the worker calls. Each returns an object; a failure comes back as { error: { name,
// message } }, which the worker raises in JavaScript, so that no C++ exception crosses into it.
// render() writes the picture into `into` where that is a Uint8ClampedArray of its size.
emscripten::val RenderPicture(const emscripten::val& depth, const emscripten::val& texture,
                              const emscripten::val& settings, const emscripten::val& shouldStop,
                              const emscripten::val& into);
emscripten::val GeometryOf(const emscripten::val& depth, const emscripten::val& texture,
                           const emscripten::val& settings);
emscripten::val RevealPicture(const emscripten::val& picture, const emscripten::val& settings);
// The settings' description as JSON, for the module's generated settings file.
std::string DescribeSettings();
// The pixels per metre a PNG file states for a DPI, as { pixelsPerMetre } or { error }.
emscripten::val PngDensity(const emscripten::val& dpi);

// The render job of a call: the pictures, the settings, problems worded with the keyword names.
// Raises EPageError for choices that cannot work together.
job::TRenderRequest RequestFor(const TPageSettings& settings, const emscripten::val& depth,
                               const emscripten::val& texture);

// The exception in flight as { error: { name, message } }.
emscripten::val ErrorObject(const std::exception_ptr& error);

} // namespace dotforge::web
