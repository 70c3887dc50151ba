#include "scene/TextDepth.h"

#include "FontMatch.h"
#include "GlyphRaster.h"
#include "base/Utf8.h"
#include "scene/SceneErrors.h"
#include "scene/TextRelief.h"

#include <optional>
#include <stdexcept>

namespace dotforge::scene {
namespace {

// Lines of code points; throws ESceneError for bytes that are not UTF-8.
std::vector<std::u32string> DecodeLines(const std::string& text) {
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<TCodePoint> decoded = DecodeUtf8At(text, i);
        if (!decoded) throw ESceneError("the text is not valid UTF-8");
        const char32_t c = decoded->value;
        i += decoded->length;
        // Tabs and other control characters would draw as the font's missing-glyph box.
        if (c == U'\n')
            lines.emplace_back();
        else if (c >= 0x20 && c != 0x7F)
            lines.back() += c;
    }
    return lines;
}

// Letters smaller than a pixel (a very long line) draw to nothing once rounded: the picture would
// be the far plane alone.
bool AnyInk(const TBitmap& picture) {
    for (int y = 0; y < picture.Height(); ++y)
        for (const std::uint8_t value : picture.Row(y))
            if (value != 0) return true;
    return false;
}

} // namespace

TTextDepth TextDepthPicture(const std::string& text, int width, int height,
                            const TTextStyle& style) {
    if (width < 1 || height < 1) throw std::invalid_argument("the picture has no pixels");
    if (style.base < 0 || style.base > 255) throw std::invalid_argument("base is not 0..255");
    if (!(style.fill > 0 && style.fill <= kMaxFill))
        throw std::invalid_argument("fill is not in (0, 2]");
    if (text.empty()) throw ESceneError("the text is empty");
    const std::vector<std::u32string> lines = DecodeLines(text);
    const TFontFile font = MatchFont(style.fontPattern);
    const TCoverage coverage = DrawLines(font, lines, width, height, style.fill);
    TBitmap picture = ReliefPicture(coverage, style.profile, style.base);
    if (!AnyInk(picture))
        throw ESceneError("the text gives no ink to draw at this size: its letters fall below a "
                          "pixel");
    return {std::move(picture), font.name};
}

std::string MatchedFontName(const std::string& fontPattern) {
    return MatchFont(fontPattern).name;
}

} // namespace dotforge::scene
