#include "kit/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace dotforge {

namespace {

// Where Debian's fonts-wine package puts it.
constexpr const char* kMsSansSerifFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";

QFont FontOf(const QStringList& families, int pixelHeight, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

} // namespace

void LoadApplicationFonts() {
    static const bool loaded = [] {
        if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))) return true;
        return QFile::exists(QString::fromLatin1(kMsSansSerifFile)) &&
               QFontDatabase::addApplicationFont(QString::fromLatin1(kMsSansSerifFile)) >= 0;
    }();
    (void)loaded;
}

QFont SansSerifFont(int pixelHeight, bool bold) {
    return FontOf({QStringLiteral("MS Sans Serif")}, pixelHeight, bold);
}

QFont TimesFont(int pixelHeight, bool bold) {
    return FontOf({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
                  pixelHeight, bold);
}

} // namespace dotforge
