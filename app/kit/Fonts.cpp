#include "kit/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>

namespace dotforge {

namespace {

// Where Debian's fonts-wine package puts them. MS Sans Serif holds one bitmap size, the one the
// windows are laid out in; Tahoma, scalable and of nearly the same widths, stands in at other
// scales.
constexpr const char* kMsSansSerifFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
constexpr std::array<const char*, 2> kTahomaFiles{"/usr/share/wine/fonts/tahoma.ttf",
                                                  "/usr/share/wine/fonts/tahomabd.ttf"};

void AddFontFile(const char* path) {
    if (QFile::exists(QString::fromLatin1(path)))
        QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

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
        const QStringList families = QFontDatabase::families();
        if (!families.contains(QStringLiteral("MS Sans Serif"))) AddFontFile(kMsSansSerifFile);
        if (!families.contains(QStringLiteral("Tahoma")))
            for (const char* file : kTahomaFiles)
                AddFontFile(file);
        return true;
    }();
    (void)loaded;
}

// Drawn at another scale, the bitmap font's glyphs keep their size while their advances grow,
// which spreads every text out letter by letter.
QFont SansSerifFontAt(double devicePixelRatio, int pixelHeight, bool bold) {
    if (devicePixelRatio == 1) return FontOf({QStringLiteral("MS Sans Serif")}, pixelHeight, bold);
    return FontOf({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")}, pixelHeight, bold);
}

QFont SansSerifFont(int pixelHeight, bool bold) {
    return SansSerifFontAt(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, pixelHeight, bold);
}

QFont TimesFont(int pixelHeight, bool bold) {
    return FontOf({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
                  pixelHeight, bold);
}

} // namespace dotforge
