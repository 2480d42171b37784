/*
 * TImage paints its TPicture through the control's canvas. DestRect works out position and size
 * from Stretch, Proportional and Center. Paint draws the bitmap unscaled when that size equals the
 * picture's, and stretched otherwise. Every property setter repaints, and so does any change of
 * the picture.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Picture.h"

namespace nuv {

TImage::TImage(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), picture_(new TPicture(this)) {
    setFocusPolicy(Qt::NoFocus);
    SetParentColor(true);
    // Because each picture change repaints, the Assign and Clear calls in SetPicture need no
    // update call of their own.
    picture_->SetOnChange([this](QObject*) { update(); });
    resize(105, 105);
}

void TImage::SetPicture(TPicture* picture) {
    if (picture)
        picture_->Assign(picture);
    else
        picture_->Clear();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    update();
}

void TImage::SetCenter(bool on) {
    center_ = on;
    update();
}

void TImage::SetProportional(bool on) {
    proportional_ = on;
    update();
}

void TImage::SetTransparent(bool on) {
    transparent_ = on;
    setAttribute(Qt::WA_TranslucentBackground, on);
    update();
}

// Proportional alone shrinks only a picture larger than the control; Stretch always scales.
// Example: a 200x100 picture in the 105x105 control with Proportional gives 200*105 > 100*105, so
// h = 100*105/200 = 52 and w = 105. The products are taken in 64 bits so large sizes cannot
// overflow int.
QRect TImage::DestRect() const {
    const int pw = picture_->Width(), ph = picture_->Height();
    int w = pw, h = ph;
    if (stretch_ || (proportional_ && (pw > width() || ph > height()))) {
        w = width();
        h = height();
        if (proportional_ && pw > 0 && ph > 0) {
            // The larger of the two scales wins, so the picture fits.
            if (qint64(pw) * height() > qint64(ph) * width())
                h = int(qint64(ph) * width() / pw);
            else
                w = int(qint64(pw) * height() / ph);
        }
    }
    // A picture larger than the control and not scaled gets negative offsets here, so its middle
    // stays in view.
    if (center_) return QRect((width() - w) / 2, (height() - h) / 2, w, h);
    return QRect(0, 0, w, h);
}

void TImage::Paint() {
    if (picture_->Empty()) return;
    TCanvas* canvas = Canvas();
    const QRect dest = DestRect();
    if (dest.size() == QSize(picture_->Width(), picture_->Height()))
        canvas->Draw(dest.left(), dest.top(), *picture_->Bitmap());
    else
        canvas->StretchDraw(dest, *picture_->Bitmap());
}

} // namespace nuv
