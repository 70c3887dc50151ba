#include "windows/SceneDepth.h"

#include "scene/ModelFile.h"

#include <QFileInfo>
#include <QStringList>

namespace dotforge {

namespace {

// The scene layer's list of the formats its reader reads well, in the dialogs' upper case. A
// function, since the dialogs' filters are made from it while the program starts.
const QStringList& ModelExtensions() {
    static const QStringList extensions = [] {
        QStringList list;
        for (const std::string_view extension : scene::ModelExtensions())
            list.append(
                QString::fromLatin1(extension.data(), qsizetype(extension.size())).toUpper());
        return list;
    }();
    return extensions;
}

} // namespace

QString ModelFilter() {
    QStringList patterns;
    for (const QString& extension : ModelExtensions())
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("Modelos 3D (%1)|%2")
        .arg(patterns.join(QLatin1Char(',')), patterns.join(QLatin1Char(';')));
}

bool IsModelFile(const QString& fileName) {
    return ModelExtensions().contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

} // namespace dotforge
