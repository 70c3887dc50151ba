/*
 * Opens a font face in FreeType and reports failures as an ESceneError that names the font.
 */
#include "FontFace.h"

#include "scene/SceneErrors.h"

namespace dotforge::scene {

TFontFace::TFontFace(TFontFile font) : font_(std::move(font)) {
    FT_Library library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&library)) Refuse("FreeType cannot start", error);
    // Owned before the face is loaded, so a refusal there still frees the library.
    library_.reset(library);
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Face(library, font_.path.c_str(), font_.index, &face))
        Refuse("FreeType cannot load it", error);
    face_.reset(face);
}

void TFontFace::Refuse(const std::string& why, FT_Error error) const {
    std::string text = "font " + font_.name + ": " + why;
    if (error != 0) {
        // This is null when FreeType was built without its error texts; the number is shown
        // instead.
        const char* reason = FT_Error_String(error);
        text += reason != nullptr ? std::string(" (") + reason + ")"
                                  : " (FreeType error " + std::to_string(error) + ")";
    }
    throw ESceneError(text);
}

} // namespace dotforge::scene
