#pragma once

#include <QImage>

namespace dotforge::skin {

// The skin: the shape in bevelled cyan on grey, with sunken wells behind the two image boxes
// lettered IMAGEN 3D and TEXTURA. 256 colours at most, as an indexed image. At scale 2 it is
// drawn anew at twice the size for screens of twice the density: every pixel of the shape
// becomes a 2 x 2 block, so that the shape matches the same window region, while the lettering
// and the wells' edges are drawn at the finer pixels.
QImage PaintSkin(int scale = 1);

} // namespace dotforge::skin
