/*
 * Wraps one owned TBitmap, created with the picture as its parent, and routes every change to its
 * content through Changed so that OnChange fires. SaveToFile and the size queries only read the
 * bitmap.
 */
#include "platform/ui/Picture.h"

#include "platform/ui/Bitmap.h"

namespace nuv {

TPicture::TPicture(QObject* parent) : TPersistent(parent), bitmap_(new TBitmap(this)) {}

void TPicture::SetBitmap(TBitmap* bitmap) {
    // The owned bitmap is never replaced: a non-null bitmap is copied into it, and null empties it
    // by loading an empty image.
    if (bitmap)
        bitmap_->Assign(bitmap);
    else
        bitmap_->FromImage(QImage());
    Changed();
}

int TPicture::Width() const {
    return bitmap_->Width();
}

int TPicture::Height() const {
    return bitmap_->Height();
}

bool TPicture::Empty() const {
    return bitmap_->Empty();
}

void TPicture::LoadFromFile(const QString& fileName) {
    bitmap_->LoadFromFile(fileName);
    Changed();
}

void TPicture::SaveToFile(const QString& fileName) const {
    bitmap_->SaveToFile(fileName);
}

void TPicture::FromImage(const QImage& image) {
    bitmap_->FromImage(image);
    Changed();
}

void TPicture::Assign(TPersistentCore* source) {
    // Pictures and bitmaps are copied into the owned bitmap and then notify; any other source goes
    // to TPersistent::Assign.
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        bitmap_->Assign(picture->bitmap_);
        Changed();
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        bitmap_->Assign(bitmap);
        Changed();
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::Changed() {
    if (onChange_) onChange_(this);
}

} // namespace nuv
