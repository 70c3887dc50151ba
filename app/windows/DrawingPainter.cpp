#include "windows/DrawingPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <variant>

namespace dotforge {
namespace {

QColor Colour(plot::TColour c, double opacity = 1) {
    QColor colour(c.r, c.g, c.b);
    colour.setAlphaF(float(opacity));
    return colour;
}

QPen Pen(const std::optional<plot::TStroke>& stroke) {
    if (!stroke) return Qt::NoPen;
    QPen pen(Colour(stroke->colour), stroke->width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::FlatCap);
    // Qt counts dashes in line widths, as the writers' four widths on and four off.
    if (stroke->dashed) pen.setDashPattern({4, 4});
    return pen;
}

void Paint(QPainter& painter, const plot::TPath& path) {
    QPolygonF points;
    for (const plot::TPoint& p : path.points)
        points << QPointF(p.x, p.y);
    painter.setPen(Pen(path.stroke));
    if (path.closed) {
        painter.setBrush(path.fill ? QBrush(Colour(*path.fill, path.opacity)) : QBrush());
        painter.drawPolygon(points, Qt::WindingFill);
    } else {
        painter.drawPolyline(points);
    }
}

void Paint(QPainter& painter, const plot::TCircle& circle) {
    painter.setPen(Pen(circle.stroke));
    painter.setBrush(circle.fill ? QBrush(Colour(*circle.fill)) : QBrush());
    painter.drawEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius, circle.radius);
}

void Paint(QPainter& painter, const plot::TLabel& label) {
    QFont font(QString::fromLatin1(plot::kFontFamily));
    font.setPixelSize(std::max(1, int(std::lround(label.size))));
    font.setBold(label.bold);
    painter.setFont(font);
    painter.setPen(Colour(label.colour));
    const QString text = QString::fromStdString(label.text);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    const double shift = label.anchor == plot::TAnchor::Start    ? 0
                         : label.anchor == plot::TAnchor::Middle ? width / 2
                                                                 : width;
    painter.drawText(QPointF(label.at.x - shift, label.at.y), text);
}

bool Finite(const plot::TShape& shape) {
    const auto finite = [](plot::TPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (const auto* path = std::get_if<plot::TPath>(&shape))
        return std::all_of(path->points.begin(), path->points.end(), finite);
    if (const auto* circle = std::get_if<plot::TCircle>(&shape))
        return finite(circle->centre) && std::isfinite(circle->radius);
    return finite(std::get<plot::TLabel>(shape).at);
}

} // namespace

void PaintDrawing(QPainter& painter, const plot::TDrawing& drawing) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, drawing.width, drawing.height), Colour(drawing.background));
    for (const plot::TShape& shape : drawing.shapes)
        if (Finite(shape)) std::visit([&painter](const auto& s) { Paint(painter, s); }, shape);
    painter.restore();
}

} // namespace dotforge
