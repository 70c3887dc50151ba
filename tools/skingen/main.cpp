// Writes the main window's skin picture (skin.png) and its window region (skin.mask2) into the
// folder given on the command line.

#include "tools/skingen/SkinPainter.h"
#include "tools/skingen/SkinShape.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const dotforge::TRegionData region = dotforge::skin::ShapeRegion();
    const dotforge::TRegionRect expectedBounds{4, 0, 650, 464};
    if (!(region.Bounds == expectedBounds)) {
        std::fprintf(stderr, "skingen: the shape's bounds are not 4, 0, 650, 464\n");
        return 1;
    }
    if (!dotforge::skin::PaintSkin().save(folder.filePath(QStringLiteral("skin.png")), "PNG") ||
        !WriteFile(folder.filePath(QStringLiteral("skin.mask2")), dotforge::WriteMask2(region))) {
        std::fprintf(stderr, "skingen: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("skingen: %zu rectangles\n", region.Rects.size());
    return 0;
}
