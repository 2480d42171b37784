#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"

#include <QImage>
#include <QString>
#include <memory>

namespace nuv {

class TCanvas;

// A picture file that cannot be read or written; the message names the file.
class EBitmapFileError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A picture in memory with a canvas that paints into it. The canvas opens
// its painter when it first draws and is closed before the picture is read
// (ToImage, SaveToFile, Assign, resizing), so readers see every stroke.
class TBitmap : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight STORED false)
public:
    Q_INVOKABLE explicit TBitmap(QObject* parent = nullptr);
    ~TBitmap() override;

    int Width() const { return image_.width(); }
    void SetWidth(int width) { SetSize(width, Height()); }
    int Height() const { return image_.height(); }
    void SetHeight(int height) { SetSize(Width(), height); }
    // Keeps the part of the picture that still fits; new area is white.
    // Negative or huge sizes raise EConvertError and change nothing.
    void SetSize(int width, int height);
    bool Empty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }

    TCanvas* Canvas();

    // Any format Qt reads, recognised by content. On failure the picture is
    // unchanged and EBitmapFileError names the file.
    void LoadFromFile(const QString& fileName);
    // The format named by format, else by the file's suffix, BMP without one.
    void SaveToFile(const QString& fileName, const char* format = nullptr) const;

    void Assign(TPersistentCore* source) override;

    QImage ToImage() const;
    void FromImage(const QImage& image);

private:
    class BitmapCanvas;
    void EndCanvasPaint() const;

    QImage image_;
    std::unique_ptr<BitmapCanvas> canvas_;
};

} // namespace nuv
