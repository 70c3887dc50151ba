#include "SkinPainter.h"

#include "SkinShape.h"

#include <QFont>
#include <QHash>
#include <QPainter>

#include <stdexcept>

namespace dotforge::skin {

namespace {

constexpr QRgb kBackground = qRgb(128, 128, 128);
constexpr QRgb kFace = qRgb(64, 188, 204);
constexpr QRgb kWell = qRgb(44, 150, 166);
constexpr QRgb kLettering = qRgb(28, 104, 118);
constexpr QRgb kLetteringLight = qRgb(112, 212, 226);
// Bevel shades from the outer edge inwards.
constexpr std::array<QRgb, 4> kHighlights{qRgb(214, 250, 253), qRgb(170, 238, 246),
                                          qRgb(130, 224, 236), qRgb(98, 210, 224)};
constexpr std::array<QRgb, 4> kShadows{qRgb(14, 64, 76), qRgb(28, 102, 118), qRgb(40, 132, 148),
                                       qRgb(52, 160, 178)};

// The image boxes of the main window, with the word shown until a picture is loaded.
struct TWell {
    QRect ImageBox;
    const char* Word;
};
constexpr std::array<TWell, 2> kWells{
    {{QRect(20, 16, 161, 97), "IMAGEN 3D"}, {QRect(432, 12, 157, 97), "TEXTURA"}}};

// Whether the pixel of a picture drawn at the scale lies in the shape.
bool InsideAt(int x, int y, int scale) {
    if (x < 0 || y < 0) return false;
    return InsideShape(x / scale, y / scale);
}

// How far (1 to 4, in pixels of the window's layout) the pixel lies inside an edge that faces
// up-left, or 0.
int LitDepth(int x, int y, int scale) {
    for (int k = 1; k <= static_cast<int>(kHighlights.size()) * scale; ++k)
        if (!InsideAt(x - k, y, scale) || !InsideAt(x, y - k, scale))
            return (k + scale - 1) / scale;
    return 0;
}

int ShadedDepth(int x, int y, int scale) {
    for (int k = 1; k <= static_cast<int>(kShadows.size()) * scale; ++k)
        if (!InsideAt(x + k, y, scale) || !InsideAt(x, y + k, scale))
            return (k + scale - 1) / scale;
    return 0;
}

QRgb ShapeColour(int x, int y, int scale) {
    const int lit = LitDepth(x, y, scale);
    const int shaded = ShadedDepth(x, y, scale);
    if (shaded != 0 && (lit == 0 || shaded <= lit)) return kShadows[shaded - 1];
    if (lit != 0) return kHighlights[lit - 1];
    return kFace;
}

void PaintShape(QImage& image, int scale) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, InsideAt(x, y, scale) ? ShapeColour(x, y, scale) : kBackground);
}

// A well sunk into the face: shadow along its top and left, light along its bottom and right.
void PaintWell(QPainter& painter, const TWell& well) {
    const QRect outer = well.ImageBox.adjusted(-4, -4, 4, 4);
    painter.fillRect(outer, QColor(kWell));
    for (int k = 0; k < 2; ++k) {
        const QRect edge = outer.adjusted(k, k, -k, -k);
        // One-pixel rectangles rather than lines: they cover exactly their pixels at any scale.
        const QColor shadow(kShadows[k]);
        const QColor highlight(kHighlights[k]);
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), shadow);
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), shadow);
        painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), highlight);
        painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), highlight);
    }
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    // Plain pixels keep the picture within its 256 colours.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const QString word = QString::fromLatin1(well.Word);
    painter.setPen(QColor(kLetteringLight));
    painter.drawText(well.ImageBox.translated(1, 1), Qt::AlignCenter, word);
    painter.setPen(QColor(kLettering));
    painter.drawText(well.ImageBox, Qt::AlignCenter, word);
}

// An exact palette of the colours used; throws if there are more than 256.
QImage ToIndexed(const QImage& image) {
    QHash<QRgb, uchar> indexOf;
    QList<QRgb> palette;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            auto found = indexOf.constFind(colour);
            if (found == indexOf.constEnd()) {
                if (palette.size() == 256) throw std::runtime_error("skin uses over 256 colours");
                found = indexOf.insert(colour, static_cast<uchar>(palette.size()));
                palette.append(colour);
            }
            line[x] = *found;
        }
    }
    indexed.setColorTable(palette);
    return indexed;
}

} // namespace

QImage PaintSkin(int scale) {
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    PaintShape(image, scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    for (const TWell& well : kWells)
        PaintWell(painter, well);
    painter.end();
    return ToIndexed(image);
}

} // namespace dotforge::skin
