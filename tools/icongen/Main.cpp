// icongen FOLDER NAME: writes the program's icon, FOLDER/<size>x<size>/apps/NAME.png for the sizes
// desktops use, made from the main window's skin: the window's shape, cut out by its region and
// centred on a transparent square.

#include "SkinPainter.h"
#include "SkinShape.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kScale = 2; // the finer skin, so that the largest icon is drawn from more pixels

// The skin with everything outside the window's shape transparent, cropped to the shape.
QImage ShapeCutOut() {
    const QImage skin = dotforge::skin::PaintSkin(kScale).convertToFormat(QImage::Format_ARGB32);
    QImage shape = skin;
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x)
            if (!dotforge::skin::InsideShape(x / kScale, y / kScale))
                shape.setPixel(x, y, qRgba(0, 0, 0, 0));
    const auto& bounds = dotforge::skin::kShapeBounds;
    return shape.copy(bounds.Left * kScale, bounds.Top * kScale,
                      (bounds.Right - bounds.Left) * kScale, (bounds.Bottom - bounds.Top) * kScale);
}

QImage Icon(const QImage& shape, int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const QImage scaled = shape.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&icon);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen FOLDER NAME\n");
        return 2;
    }
    const QImage shape = ShapeCutOut();
    for (const int size : kSizes) {
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QString path =
            folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[2]) + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !Icon(shape, size).save(path, "PNG")) {
            std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
