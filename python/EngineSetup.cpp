#include "EngineSetup.h"

#include "ArrayPictures.h"

namespace dotforge::python {

void SetUpEngine(TStereogram& engine, const TRunKeywords& keywords, py::handle depth,
                 py::handle texture) {
    const TSettingValues& settings = keywords.settings;
    // Both arrays are checked before either is used, so a bad texture costs no depth copy.
    TPicture depthPicture;
    TPicture texturePicture;
    if (!depth.is_none()) depthPicture = TPicture(BitmapFromArray(depth, "depth"));
    if (!texture.is_none()) texturePicture = TPicture(BitmapFromArray(texture, "texture"));
    if (settings.Paper || settings.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
    if (depthPicture.HasBitmap()) engine.SetDepthMap(depthPicture);
    if (texturePicture.HasBitmap()) engine.SetMaskMap(texturePicture);
    ApplySettings(engine, settings);
    TakeColoredDotDepthSize(engine);
}

} // namespace dotforge::python
