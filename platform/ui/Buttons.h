#pragma once

#include "platform/ui/Control.h"

class QPushButton;
class QToolButton;

namespace nuv {

class TBitmap;
class TForm;

// The form a control sits on, or nullptr.
TForm* GetParentForm(const QWidget* control);

// A push button. Clicking it sets the form's ModalResult to the button's
// (which ends a modal run), then raises OnClick. A Default button clicks on
// Enter anywhere in its window unless the focused control uses Enter; a
// Cancel button clicks on Escape. A focused button clicks on Enter and
// Space.
class TButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    Q_INVOKABLE explicit TButton(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }

    void Click() override;

protected:
    QPushButton* PushButton() const { return button_; }
    void KeyDown(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    bool FormDialogKey(quint16 key, TShiftState shift) override;

private:
    QPushButton* button_;
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

// A button with a picture; Kind gives a standard caption, picture, result
// and default or cancel role.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    enum TBitBtnKind {
        bkCustom,
        bkOK,
        bkCancel,
        bkHelp,
        bkYes,
        bkNo,
        bkClose,
        bkAbort,
        bkRetry,
        bkIgnore,
        bkAll
    };
    Q_ENUM(TBitBtnKind)

private:
    Q_MOC_INCLUDE("platform/ui/Bitmap.h")
    Q_PROPERTY(nuv::TBitmap* Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE SetKind)

public:
    Q_INVOKABLE explicit TBitBtn(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TBitmap* Glyph() const { return glyph_; }
    void SetGlyph(TBitmap* glyph);
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);

private:
    TBitmap* glyph_;
    TBitBtnKind kind_ = bkCustom;
};

using TBitBtnKind = TBitBtn::TBitBtnKind;
inline constexpr TBitBtnKind bkCustom = TBitBtn::bkCustom;
inline constexpr TBitBtnKind bkOK = TBitBtn::bkOK;
inline constexpr TBitBtnKind bkCancel = TBitBtn::bkCancel;
inline constexpr TBitBtnKind bkHelp = TBitBtn::bkHelp;
inline constexpr TBitBtnKind bkYes = TBitBtn::bkYes;
inline constexpr TBitBtnKind bkNo = TBitBtn::bkNo;
inline constexpr TBitBtnKind bkClose = TBitBtn::bkClose;
inline constexpr TBitBtnKind bkAbort = TBitBtn::bkAbort;
inline constexpr TBitBtnKind bkRetry = TBitBtn::bkRetry;
inline constexpr TBitBtnKind bkIgnore = TBitBtn::bkIgnore;
inline constexpr TBitBtnKind bkAll = TBitBtn::bkAll;

// A flat tool button that never takes the focus. With a GroupIndex it stays
// down when clicked and releases the other buttons of its group (same
// parent, same index); AllowAllUp lets a click release it again.
class TSpeedButton : public TControl {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Bitmap.h")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(nuv::TBitmap* Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    Q_INVOKABLE explicit TSpeedButton(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    TBitmap* Glyph() const { return glyph_; }
    void SetGlyph(TBitmap* glyph);
    bool Down() const { return down_; }
    void SetDown(bool down);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on) { allowAllUp_ = on; }
    bool Flat() const;
    void SetFlat(bool on);

    void Click() override;

private:
    void Clicked();

    QToolButton* button_;
    TBitmap* glyph_;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
};

} // namespace nuv
