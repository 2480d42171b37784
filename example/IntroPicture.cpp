/*
 * Paints the introduction picture into a 32-bit image of the requested size. It draws a diagonal
 * blue gradient, then faint white horizontal lines every 12 pixels and vertical lines every 50
 * pixels from y 70 down, then a centred two-line title. The result is copied into a new TBitmap
 * that the caller owns.
 */
#include "example/IntroPicture.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace nuv::example {

std::unique_ptr<TBitmap> MakeIntroPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(24, 62, 120));
    sky.setColorAt(1, QColor(64, 150, 200));
    p.fillRect(image.rect(), sky);
    // A small grid of records, the library's subject.
    p.setPen(QColor(255, 255, 255, 90));
    for (int y = 70; y < size.height(); y += 12)
        p.drawLine(12, y, size.width() - 12, y);
    for (int x = 12; x < size.width(); x += 50)
        p.drawLine(x, 70, x, size.height() - 8);
    p.setPen(Qt::white);
    QFont title("DejaVu Sans");
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 8, size.width(), 34), Qt::AlignCenter, "Nuv");
    QFont subtitle("DejaVu Sans");
    subtitle.setPixelSize(14);
    p.setFont(subtitle);
    p.drawText(QRect(0, 40, size.width(), 22), Qt::AlignCenter, "Data Controls");
    // Painting has to end before the image is converted into the bitmap.
    p.end();
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->FromImage(image);
    return bitmap;
}

} // namespace nuv::example
