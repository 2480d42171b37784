/*
 * Draws the indicator column's images with QPainter and keeps them. IndicatorImage builds all of
 * them together on its first call, running Draw over each enum value in order, and from then on
 * returns references into that one static array. Draw paints in black on a transparent ARGB image
 * of the shared fixed size, and the current multi-selected image reuses the browse triangle.
 */
#include "platform/dbui/DBGridIndicator.h"

#include <QPainter>
#include <QPolygon>
#include <array>

namespace nuv {

namespace {

constexpr int kW = IndicatorImageWidth;
constexpr int kH = IndicatorImageHeight;

void Triangle(QPainter& p) {
    p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(6, 5), QPoint(2, 9)}));
}

void IBeam(QPainter& p) {
    p.drawLine(4, 1, 4, 9);
    p.drawLine(2, 1, 6, 1);
    p.drawLine(2, 9, 6, 9);
}

void Asterisk(QPainter& p) {
    p.drawLine(4, 2, 4, 8);
    p.drawLine(1, 5, 7, 5);
    p.drawLine(2, 3, 6, 7);
    p.drawLine(2, 7, 6, 3);
}

void Dot(QPainter& p, int x, int y) {
    p.drawRect(x, y, 2, 2);
}

QImage Draw(TIndicatorImage image) {
    QImage result(kW, kH, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    switch (image) {
    case iiBrowse:
        Triangle(p);
        break;
    case iiEdit:
        IBeam(p);
        break;
    case iiInsert:
        Asterisk(p);
        break;
    case iiMultiSelected:
        Dot(p, 3, 4);
        break;
    case iiMultiSelectedCurrent:
        Triangle(p);
        p.setPen(Qt::white);
        p.setBrush(Qt::white);
        // The dot is white so that it shows on top of the black triangle: the triangle spans x 2
        // to 6, and the 2 by 2 dot at (2,4) lies inside it.
        Dot(p, 2, 4);
        break;
    }
    return result;
}

} // namespace

const QImage& IndicatorImage(TIndicatorImage image) {
    // A function-local static is built only once, so each returned reference stays valid for the
    // program's lifetime.
    static const std::array<QImage, IndicatorImageCount> images = [] {
        std::array<QImage, IndicatorImageCount> all;
        for (int i = 0; i < IndicatorImageCount; ++i)
            all[size_t(i)] = Draw(TIndicatorImage(i));
        return all;
    }();
    return images[size_t(image)];
}

} // namespace nuv
