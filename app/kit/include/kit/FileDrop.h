#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace dotforge {

// The one local file a drag carries, or nothing: several files, a folder, a web address or a
// piece of text are nothing a box could load.
std::optional<QString> SingleDroppedFile(const QMimeData* data);

} // namespace dotforge
