#pragma once

#include <QImage>

namespace dotforge::skin {

// The skin: the shape in bevelled cyan on grey, with sunken wells behind the two image boxes
// lettered IMAGEN 3D and TEXTURA. 256 colours at most, as an indexed image.
QImage PaintSkin();

} // namespace dotforge::skin
