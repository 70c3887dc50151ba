#pragma once

#include "pixelbuffer/Bitmap.h"

#include <cstdint>
#include <string>

namespace dotforge::bench {

enum class TSceneKind { Slopes, Spheres, Steps, Text };

// Smooth scenes change depth without jumps; the others have steps, where surfaces hide others.
constexpr bool IsSmooth(TSceneKind kind) {
    return kind == TSceneKind::Slopes || kind == TSceneKind::Spheres;
}
std::string NameOf(TSceneKind kind);

// A random depth scene of that kind, the same for the same seed: a grey pf24bit picture.
TBitmap RandomScene(TSceneKind kind, int width, int height, std::uint32_t seed);

} // namespace dotforge::bench
