#pragma once

// The file dialogs' filters for picture files, from the picture formats' table.

#include "picturefiles/PictureFiles.h"

#include <QString>

namespace dotforge {

// The open dialog's entries: the classic one, then every picture we read.
QString OpenPictureFilter();
// "Jpeg files (*.JPG)|*.JPG": a format's usual extension in capitals, as the classic save
// dialog showed them.
QString SavePictureFilter(TPictureFormat format);
// ".JPG".
QString SavePictureExtension(TPictureFormat format);

} // namespace dotforge
