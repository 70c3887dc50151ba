// Writes the main window's skin picture (skin.png, and skin@2x.png for screens of twice the
// density) and its window region (skin.mask2) into the folder given on the command line.

#include "SkinPainter.h"
#include "SkinShape.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

// The committed resources are replaced only by complete files: a failed write or flush leaves
// the old file in place.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

bool EncodePng(const QImage& image, QByteArray& png) {
    QBuffer buffer(&png);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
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
    if (!(region.Bounds == dotforge::skin::kShapeBounds) ||
        region.Rects.size() != dotforge::skin::kShapeRectCount) {
        std::fprintf(stderr, "skingen: the shape has %zu rectangles within %d, %d, %d, %d\n",
                     region.Rects.size(), region.Bounds.Left, region.Bounds.Top,
                     region.Bounds.Right, region.Bounds.Bottom);
        return 1;
    }
    QByteArray png;
    QByteArray png2x;
    if (!EncodePng(dotforge::skin::PaintSkin(), png) ||
        !EncodePng(dotforge::skin::PaintSkin(2), png2x)) {
        std::fprintf(stderr, "skingen: cannot encode the skin picture\n");
        return 1;
    }
    if (!WriteFile(folder.filePath(QStringLiteral("skin.png")), png) ||
        !WriteFile(folder.filePath(QStringLiteral("skin@2x.png")), png2x) ||
        !WriteFile(folder.filePath(QStringLiteral("skin.mask2")),
                   Bytes(dotforge::WriteMask2(region)))) {
        std::fprintf(stderr, "skingen: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("skingen: %zu rectangles\n", region.Rects.size());
    return 0;
}
