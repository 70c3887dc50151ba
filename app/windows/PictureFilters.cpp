#include "windows/PictureFilters.h"

#include "picturefiles/PictureFormats.h"

#include <QStringList>

namespace dotforge {

namespace {

QString Capitals(std::string_view extension) {
    return QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()))
        .toUpper();
}

QString UsualPattern(TPictureFormat format) {
    return QStringLiteral("*.") + Capitals(PictureFormatEntry(format).extensions.front());
}

} // namespace

QString OpenPictureFilter() {
    QStringList patterns;
    for (const TPictureFormatEntry& entry : PictureFormats())
        for (std::string_view extension : entry.extensions)
            patterns << QStringLiteral("*.") + Capitals(extension);
    // The classic entry comes first, as it always read; the second offers every picture we
    // read, such as the PNG files the samples come as.
    return QStringLiteral("Image files (*.BMP,*.JPG)|*.BMP;*.JPG|All pictures (") +
           patterns.join(QLatin1Char(',')) + QStringLiteral(")|") + patterns.join(QLatin1Char(';'));
}

QString SavePictureFilter(TPictureFormat format) {
    const std::string_view name = PictureFormatEntry(format).dialogName;
    const QString pattern = UsualPattern(format);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral(" files (") + pattern + QStringLiteral(")|") + pattern;
}

QString SavePictureExtension(TPictureFormat format) {
    return QLatin1Char('.') + Capitals(PictureFormatEntry(format).extensions.front());
}

} // namespace dotforge
