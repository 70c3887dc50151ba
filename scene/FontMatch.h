#pragma once

#include <string>

namespace dotforge::scene {

struct TFontFile {
    std::string path;
    int index = 0;    // the face within the file
    std::string name; // "DejaVu Sans Bold (/usr/share/fonts/...)"
};

// The only code that talks to fontconfig: the font it would give for the pattern, after its
// usual substitutions (a missing family falls back as fontconfig decides). Throws ESceneError when
// the pattern cannot be parsed or nothing matches.
TFontFile MatchFont(const std::string& pattern);

} // namespace dotforge::scene
