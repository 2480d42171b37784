#pragma once

#include "platform/ui/Control.h"

namespace nuv {

class TPicture;

// Shows a picture, painted through the canvas: at the top left, centred,
// or stretched over the control (keeping its proportions with
// Proportional).
class TImage : public TControl {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Picture.h")
    Q_PROPERTY(nuv::TPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    Q_INVOKABLE explicit TImage(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TPicture* Picture() const { return picture_; }
    void SetPicture(TPicture* picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    // Where the picture is drawn, in the control's coordinates.
    QRect DestRect() const;

protected:
    void Paint() override;
    bool PaintsBackground() const override { return !transparent_; }

private:
    TPicture* picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
};

} // namespace nuv
