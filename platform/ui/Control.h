#pragma once

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"

#include <QWidget>
#include <functional>

namespace nuv {

class TPopupMenu;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TKeyEvent = std::function<void(QObject* Sender, quint16& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

// A control: a widget with the component core. Keys and mouse events are
// translated once, here, into the library's terms: key-down with a virtual
// key (a handler that clears the key consumes it), then key-press for the
// character (clearing it consumes it, changing it types another one). Tab,
// Enter, Escape and the arrows first reach DialogKey, the notification a
// control gets for dialog keys before normal handling.
//
// A standard control wraps the Qt widget that does its work as its only
// child (SetInnerWidget); its events pass through the control first.
class TControl : public QWidget, public TComponentCore {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Menus.h")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(nuv::TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(nuv::TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_PROPERTY(nuv::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter)
    Q_PROPERTY(nuv::TNotifyEvent OnExit READ OnExit WRITE SetOnExit)
    Q_PROPERTY(nuv::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown)
    Q_PROPERTY(nuv::TKeyPressEvent OnKeyPress READ OnKeyPress WRITE SetOnKeyPress)
    Q_PROPERTY(nuv::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown)

public:
    explicit TControl(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TControl() override;
    QObject* AsObject() override { return this; }
    void SetName(const QString& name) override;

    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool on);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    // The menu of this control, or of the nearest parent control with one.
    TPopupMenu* EffectivePopupMenu() const;

    // The Qt widget that does the control's work; it fills the control and
    // takes its focus.
    void SetInnerWidget(QWidget* inner);
    QWidget* InnerWidget() const { return inner_; }
    // Where keys for this control go (the inner widget, or the control).
    QWidget* KeyTarget() { return inner_ ? inner_ : this; }

    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& h) { onClick_ = h; }
    TNotifyEvent OnEnter() const { return onEnter_; }
    void SetOnEnter(const TNotifyEvent& h) { onEnter_ = h; }
    TNotifyEvent OnExit() const { return onExit_; }
    void SetOnExit(const TNotifyEvent& h) { onExit_ = h; }
    TKeyEvent OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(const TKeyEvent& h) { onKeyDown_ = h; }
    TKeyPressEvent OnKeyPress() const { return onKeyPress_; }
    void SetOnKeyPress(const TKeyPressEvent& h) { onKeyPress_ = h; }
    TMouseEvent OnMouseDown() const { return onMouseDown_; }
    void SetOnMouseDown(const TMouseEvent& h) { onMouseDown_ = h; }

protected:
    // Dialog keys (Tab, Enter, Escape, arrows) before anything else; clear
    // key to keep the control's normal handling from seeing it.
    virtual void DialogKey(quint16& key, TShiftState shift);
    virtual void KeyDown(quint16& key, TShiftState shift);
    virtual void KeyPress(QChar& key);
    virtual void KeyUp(quint16& key, TShiftState shift);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Click();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // True when the event was consumed by the library's handling.
    bool TranslateKey(QWidget* target, QKeyEvent* event);
    bool TranslateMouse(QMouseEvent* event);
    // Shows the context menu at a position of the control; false without one.
    bool ShowContextMenu(QPoint pos);
    void Notification(TComponentCore* component, TOperation operation) override;

    QWidget* inner_ = nullptr;
    TPopupMenu* popupMenu_ = nullptr;
    TColor color_ = clBtnFace;
    bool typing_ = false; // a key-press we re-send with a changed character
    TNotifyEvent onClick_, onEnter_, onExit_;
    TKeyEvent onKeyDown_;
    TKeyPressEvent onKeyPress_;
    TMouseEvent onMouseDown_;
};

// "Posts a key message": a key-down of key for the control, arriving after
// the current handler has returned; a posted Tab moves the focus as a typed
// one does.
void PostKeyDown(TControl* control, quint16 key, TShiftState shift = {});

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TKeyEvent)
Q_DECLARE_METATYPE(nuv::TKeyPressEvent)
Q_DECLARE_METATYPE(nuv::TMouseEvent)
Q_DECLARE_METATYPE(nuv::TMouseMoveEvent)
