#pragma once

#include "platform/ui/Control.h"

#include <QPointer>

class QSpinBox;
class QToolButton;

namespace nuv {

class TBitmap;

// An edit for whole numbers with up and down arrows (a QSpinBox as the inner
// widget). The arrow buttons and the Up and Down keys step by Increment.
// Only number text can be typed; a text that is not a number (an empty or
// lone "-") is replaced by the last value when the edit loses the focus.
//
// MinValue and MaxValue both 0 mean no limit; otherwise values are kept
// within them, also those set in code.
class TSpinEdit : public TControl {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)

public:
    Q_INVOKABLE explicit TSpinEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TSpinEdit() override;

    int Value() const;
    void SetValue(int value);
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    // At least 1.
    int Increment() const;
    void SetIncrement(int step);
    // False: the value changes by the arrows only.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool on);
    QString Text() const;
    // Text that is not a number stands until the edit loses the focus.
    void SetText(const QString& text);

    QSpinBox* SpinWidget() const;

    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& h) { onChange_ = h; }

protected:
    // After every change of the text, by the user or by code.
    virtual void Change();

private:
    class InnerSpin;
    void ApplyRange();
    void TextMayHaveChanged();

    InnerSpin* spin_;
    int minValue_ = 0;
    int maxValue_ = 0;
    bool editorEnabled_ = true;
    QString notifiedText_;
    TNotifyEvent onChange_;
};

// Two arrow buttons, one above the other. A click gives the focus to
// FocusControl (or takes it, as a tab stop) and raises OnUpClick or
// OnDownClick; held down, the buttons repeat. With the focus, the Up and
// Down keys click them. A button whose glyph has a picture shows the
// picture instead of its arrow.
class TSpinButton : public TControl {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Bitmap.h")
    Q_PROPERTY(nuv::TControl* FocusControl READ FocusControl WRITE SetFocusControl)
    Q_PROPERTY(nuv::TBitmap* UpGlyph READ UpGlyph WRITE SetUpGlyph)
    Q_PROPERTY(nuv::TBitmap* DownGlyph READ DownGlyph WRITE SetDownGlyph)
    Q_PROPERTY(nuv::TNotifyEvent OnUpClick READ OnUpClick WRITE SetOnUpClick)
    Q_PROPERTY(nuv::TNotifyEvent OnDownClick READ OnDownClick WRITE SetOnDownClick)

public:
    Q_INVOKABLE explicit TSpinButton(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control) { focusControl_ = control; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    // The control's own pictures: setting one copies it, nullptr empties it
    // (the arrow shows again). Drawing on them shows at the next painting.
    TBitmap* UpGlyph() const { return upGlyph_; }
    void SetUpGlyph(TBitmap* glyph);
    TBitmap* DownGlyph() const { return downGlyph_; }
    void SetDownGlyph(TBitmap* glyph);

    TNotifyEvent OnUpClick() const { return onUpClick_; }
    void SetOnUpClick(const TNotifyEvent& h) { onUpClick_ = h; }
    TNotifyEvent OnDownClick() const { return onDownClick_; }
    void SetOnDownClick(const TNotifyEvent& h) { onDownClick_ = h; }

protected:
    virtual void UpClick();
    virtual void DownClick();
    void KeyDown(quint16& key, TShiftState shift) override;

private:
    void TakeFocus();
    static void AssignGlyph(TBitmap* own, TBitmap* glyph, QToolButton* button);

    TBitmap* upGlyph_;
    TBitmap* downGlyph_;
    QToolButton* up_;
    QToolButton* down_;
    QPointer<TControl> focusControl_; // cleared when that control goes
    TNotifyEvent onUpClick_, onDownClick_;
};

} // namespace nuv
