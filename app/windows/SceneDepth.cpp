#include "windows/SceneDepth.h"

#include <QFileInfo>
#include <QStringList>

namespace dotforge {

namespace {

// The formats the model reader is known to read well; others it may read are not offered. A
// function, since the dialogs' filters are made from it while the program starts.
const QStringList& ModelExtensions() {
    static const QStringList extensions{
        QStringLiteral("OBJ"), QStringLiteral("STL"), QStringLiteral("PLY"), QStringLiteral("GLTF"),
        QStringLiteral("GLB"), QStringLiteral("OFF"), QStringLiteral("3MF"), QStringLiteral("DAE")};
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
