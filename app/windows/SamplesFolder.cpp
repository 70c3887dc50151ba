#include "windows/SamplesFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace dotforge {

QString SamplesFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates{
        programFolder + QStringLiteral("/samples"),
        programFolder + QStringLiteral("/../share/dotforge/samples"),
        // A program run from its build folder finds the samples of the source tree.
        QStringLiteral(DOTFORGE_SAMPLES_DIR),
    };
    for (const QString& candidate : candidates) {
        const QDir folder(candidate);
        if (folder.exists()) return folder.canonicalPath();
    }
    return QDir::homePath();
}

} // namespace dotforge
