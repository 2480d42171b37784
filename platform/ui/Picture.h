#pragma once

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

#include <QImage>

namespace nuv {

class TBitmap;

// The picture an image control shows: a bitmap with a change notification.
// Drawing on Bitmap()->Canvas() directly is not noticed; call Changed().
class TPicture : public TPersistent {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Bitmap.h")
    Q_PROPERTY(int Width READ Width STORED false)
    Q_PROPERTY(int Height READ Height STORED false)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)

public:
    Q_INVOKABLE explicit TPicture(QObject* parent = nullptr);

    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* bitmap);
    int Width() const;
    int Height() const;
    bool Empty() const;

    // As TBitmap: any format Qt reads; failures raise EBitmapFileError and
    // keep the picture.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    void FromImage(const QImage& image);
    void Clear() { FromImage(QImage()); }

    // From another picture or a bitmap.
    void Assign(TPersistentCore* source) override;
    void Changed();

    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& h) { onChange_ = h; }

private:
    TBitmap* bitmap_;
    TNotifyEvent onChange_;
};

} // namespace nuv
