#include "kit/FileDrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace dotforge {

std::optional<QString> SingleDroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    // A folder is no file to load; one that vanished is, and loading it says so.
    if (path.isEmpty() || QFileInfo(path).isDir()) return std::nullopt;
    return path;
}

} // namespace dotforge
