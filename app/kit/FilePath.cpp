/*
 * Converts a Qt file name to a path in Qt's file-name encoding.
 */
#include "kit/FilePath.h"

#include <QFile>

namespace dotforge {

std::filesystem::path FilePath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

} // namespace dotforge
