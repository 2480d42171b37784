/*
 * TBitmap keeps a QImage and lends it a canvas that is created on first request and opens its
 * painter only when a drawing call needs one. Every read, resize, load or replacement of image_
 * first calls EndCanvasPaint, so the painter never outlives the image it paints and readers see
 * finished strokes. Images from files or callers pass through PaintableImage so a painter can draw
 * on them, and sizes are checked against MaxPixels before memory is touched. A failing call throws
 * before image_ is assigned, so the old picture stays.
 */
#include "platform/ui/Bitmap.h"

#include "platform/ui/Canvas.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace nuv {

namespace {

// Beyond this a picture is certainly a mistake rather than a control's
// drawing buffer; it also keeps width * height * 4 far from overflow.
constexpr qint64 MaxPixels = qint64(1) << 28;

// Picks premultiplied ARGB32 when the source has alpha and RGB32 otherwise; an image already in
// that format is returned as is, and a null image stays null.
QImage PaintableImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == format ? image : image.convertToFormat(format);
}

} // namespace

// Paints straight into its bitmap's image_; OpenPainter runs only when a drawing call finds no
// painter, and rejects an empty bitmap with ECanvasError.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

protected:
    void OpenPainter() override {
        if (bitmap_.Empty()) throw ECanvasError("Cannot draw on an empty bitmap");
        BeginPaint(&bitmap_.image_);
    }

private:
    // The bitmap owns this canvas through canvas_, so the reference is valid for the canvas's
    // whole life.
    TBitmap& bitmap_;
};

TBitmap::TBitmap(QObject* parent) : TPersistent(parent) {}

// Ends the canvas's painter while image_ still exists.
TBitmap::~TBitmap() {
    EndCanvasPaint();
}

void TBitmap::EndCanvasPaint() const {
    if (canvas_) canvas_->EndPaint();
}

TCanvas* TBitmap::Canvas() {
    // Made once and kept, so each call returns the same canvas.
    if (!canvas_) canvas_ = std::make_unique<BitmapCanvas>(*this);
    return canvas_.get();
}

void TBitmap::SetSize(int width, int height) {
    if (width < 0 || height < 0 || qint64(width) * height > MaxPixels)
        throw EConvertError("Invalid bitmap size %d x %d", width, height);
    // An unchanged size returns before ending an open painter.
    if (width == Width() && height == Height()) return;
    // The painter must end before image_ is replaced, or it would keep drawing on the old image.
    EndCanvasPaint();
    if (width == 0 || height == 0) {
        image_ = QImage();
        return;
    }
    // A first size uses RGB32, later sizes keep the current format; a null result means the
    // allocation failed.
    QImage resized(width, height, image_.isNull() ? QImage::Format_RGB32 : image_.format());
    if (resized.isNull())
        throw EConvertError("Not enough memory for a %d x %d bitmap", width, height);
    resized.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter painter(&resized);
        // Source mode copies pixels, alpha included, instead of blending them over the white fill;
        // a 10 x 10 picture resized to 20 x 5 keeps its top 10 x 5 and gets white columns 10 to
        // 19.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
}

void TBitmap::LoadFromFile(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) throw EBitmapFileError("Cannot open file \"%s\"", fileName);
    QImageReader reader(fileName);
    // Content decides the decoder, so a file with a misleading suffix still reads.
    reader.setDecideFormatFromContent(true);
    // The size comes from the header; when it is invalid, only the result of read() is checked.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels)
        throw EBitmapFileError("Picture in \"%s\" is too large", fileName);
    const QImage image = reader.read();
    if (image.isNull())
        throw EBitmapFileError("Cannot read picture \"%s\": %s", fileName, reader.errorString());
    // The painter ends only after a successful read.
    EndCanvasPaint();
    image_ = PaintableImage(image);
}

void TBitmap::SaveToFile(const QString& fileName, const char* format) const {
    // The call is const, yet it still ends the painter, so pending strokes reach the file.
    EndCanvasPaint();
    QImageWriter writer(fileName);
    if (format)
        writer.setFormat(format);
    else if (QFileInfo(fileName).suffix().isEmpty())
        writer.setFormat("bmp");
    if (!writer.write(image_))
        throw EBitmapFileError("Cannot write picture \"%s\": %s", fileName, writer.errorString());
}

void TBitmap::Assign(TPersistentCore* source) {
    auto* bitmap = dynamic_cast<TBitmap*>(source);
    if (!bitmap) return TPersistent::Assign(source);
    // Assigning a bitmap to itself does nothing.
    if (bitmap == this) return;
    FromImage(bitmap->ToImage());
}

QImage TBitmap::ToImage() const {
    EndCanvasPaint();
    return image_;
}

void TBitmap::FromImage(const QImage& image) {
    // The size is checked before the painter ends, so a rejected image leaves the picture and any
    // open painter as they were.
    if (qint64(image.width()) * image.height() > MaxPixels)
        throw EConvertError("Invalid bitmap size %d x %d", image.width(), image.height());
    EndCanvasPaint();
    image_ = PaintableImage(image);
}

} // namespace nuv
