#pragma once

#include <QString>

namespace dotforge {

// The folder of the depth maps and textures that come with the program, where the open-picture
// dialog starts: next to an installed program, else in the source tree it was built from, else
// the user's home folder.
QString SamplesFolder();

} // namespace dotforge
