#pragma once

#include "FontMatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace dotforge::scene {

// A matched font opened by FreeType, with a FreeType library of its own, for as long as it lives:
// the one place that starts FreeType and loads a face, for the text depth and the plot's labels.
class TFontFace {
  public:
    // Throws ESceneError when FreeType cannot start or cannot load the face.
    explicit TFontFace(TFontFile font);

    FT_Library Library() const { return library_.get(); }
    FT_Face Face() const { return face_.get(); }

    // Throws ESceneError naming the font, with FreeType's reason where `error` gives one.
    [[noreturn]] void Refuse(const std::string& why, FT_Error error = 0) const;

  private:
    struct TLibraryFree {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };
    struct TFaceFree {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };

    TFontFile font_;
    std::unique_ptr<FT_LibraryRec_, TLibraryFree> library_;
    std::unique_ptr<FT_FaceRec_, TFaceFree> face_; // after the library: done before it
};

} // namespace dotforge::scene
