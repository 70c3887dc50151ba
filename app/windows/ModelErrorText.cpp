/*
 * Builds the Spanish message for a model that could not be read: a headline, a reason on the next
 * line and the error's own text as detail. The headline uses the file's name without its folders,
 * and the reason is picked from the error's fault. A fault with no sentence of its own leaves the
 * reason out, so the detail alone has to explain it.
 */
#include "windows/ModelErrorText.h"

#include <QFileInfo>

namespace dotforge {

namespace {

QString Reason(scene::TModelFault fault, const QFileInfo& file) {
    using scene::TModelFault;
    switch (fault) {
    case TModelFault::NotOpened:
        return QStringLiteral("No se pudo abrir el archivo: puede que ya no exista o que no haya "
                              "permiso para leerlo.");
    case TModelFault::Empty:
        return QStringLiteral("El archivo está vacío.");
    case TModelFault::Truncated:
        return QStringLiteral("El archivo está incompleto: se corta antes de terminar, como si la "
                              "descarga o la copia no hubiera acabado.");
    case TModelFault::Damaged:
        // The suffix is what follows the last dot, so "casa.v2.obj" makes the sentence speak of an
        // OBJ model.
        return QStringLiteral(
                   "El archivo parece dañado: su contenido no forma un modelo %1 válido.")
            .arg(file.suffix().toUpper());
    case TModelFault::UnknownKind:
        return QStringLiteral("El contenido del archivo no es de ningún tipo de modelo conocido, "
                              "aunque su nombre termine en .%1.")
            .arg(file.suffix());
    case TModelFault::NothingToDraw:
        return QStringLiteral("El modelo no tiene ninguna superficie que se pueda dibujar.");
    case TModelFault::TooLarge:
        return QStringLiteral("El modelo es demasiado grande para leerlo.");
    case TModelFault::ReaderFailed:
        return QStringLiteral("El lector de modelos falló con este archivo o tardó demasiado; "
                              "puede que el archivo esté dañado.");
    case TModelFault::Other:
        break;
    }
    // An empty answer makes ModelErrorText skip the reason and its line break.
    return QString();
}

} // namespace

QString ModelErrorText(const QString& fileName, const scene::ESceneError& error) {
    const QFileInfo file(fileName);
    QString text = QStringLiteral("No se pudo leer el modelo «%1».").arg(file.fileName());
    if (const QString reason = Reason(error.Fault(), file); !reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    // Appended rather than filled in by a further arg call, so a file name that happens to contain
    // "%2" is not taken for a place to fill.
    return text + QStringLiteral("\n\nDetalle: ") + QString::fromUtf8(error.what());
}

} // namespace dotforge
