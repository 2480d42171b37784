#pragma once

#include "platform/core/Alignment.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Keys.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;

namespace nuv {

class TCanvas;
class TFont;
class TPopupMenu;

// An operation the control cannot do in its present state ("Cannot focus a
// disabled or invisible window").
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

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
// control gets for dialog keys before normal handling. An Enter or Escape
// that survives key-down and that the control does not want (WantKey) is
// offered to every control of the window (FormDialogKey): that is how
// default and cancel buttons click.
//
// A standard control wraps the Qt widget that does its work as its only
// child (SetInnerWidget); its events pass through the control first.
// Custom-painted controls override Paint and draw on Canvas().
//
// Visible is the control's own flag: a control created on, or moved to, a
// shown parent shows unless it was hidden explicitly.
class TControl : public QWidget, public TComponentCore {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Menus.h")
    Q_MOC_INCLUDE("platform/ui/Font.h")

public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
    Q_ENUM(TAlign)
    enum TDragMode { dmManual, dmAutomatic };
    Q_ENUM(TDragMode)
    enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
    Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
    Q_FLAG(TAnchors)

private:
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft STORED false)
    Q_PROPERTY(int Top READ Top WRITE SetTop STORED false)
    Q_PROPERTY(int Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight STORED false)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth STORED false)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight STORED false)
    Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible STORED false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled STORED false)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder STORED false)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(nuv::TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(int DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(nuv::TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(nuv::TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_PROPERTY(nuv::TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick)
    Q_PROPERTY(nuv::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter)
    Q_PROPERTY(nuv::TNotifyEvent OnExit READ OnExit WRITE SetOnExit)
    Q_PROPERTY(nuv::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown)
    Q_PROPERTY(nuv::TKeyPressEvent OnKeyPress READ OnKeyPress WRITE SetOnKeyPress)
    Q_PROPERTY(nuv::TKeyEvent OnKeyUp READ OnKeyUp WRITE SetOnKeyUp)
    Q_PROPERTY(nuv::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown)
    Q_PROPERTY(nuv::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove)
    Q_PROPERTY(nuv::TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp)
    Q_PROPERTY(nuv::TDragOverEvent OnDragOver READ OnDragOver WRITE SetOnDragOver)
    Q_PROPERTY(nuv::TDragDropEvent OnDragDrop READ OnDragDrop WRITE SetOnDragDrop)
    Q_PROPERTY(nuv::TEndDragEvent OnEndDrag READ OnEndDrag WRITE SetOnEndDrag)

public:
    explicit TControl(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TControl() override;
    QObject* AsObject() override { return this; }
    void SetName(const QString& name) override;

    // The parent control: the nearest TControl above, skipping client areas
    // (a scroll box's content). SetParent puts the control into the
    // parent's ClientParent() and shows it unless it was hidden; subclasses
    // that depend on their parent extend it.
    TControl* Parent() const;
    virtual void SetParent(TControl* parent);
    // Where children of this control are parented; this control itself,
    // except for containers with a separate client area.
    virtual QWidget* ClientParent() { return this; }
    // The controls whose Parent() is this one, in creation order.
    QList<TControl*> ChildControls() const;
    int ControlCount() const { return int(ChildControls().size()); }
    // Raises EListError for an index out of range.
    TControl* Controls(int index) const;
    // A component tree holds a control inside its parent control, with the
    // child controls root owns inside it; a parent that is no control
    // raises EReadError.
    void GetChildren(const TGetChildProc& proc, TComponentCore* root) override;
    TComponentCore* GetParentComponent() const override { return Parent(); }
    void SetParentComponent(TComponentCore* parent) override;

    // Bounds, in the parent's client coordinates.
    int Left() const { return x(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    int Top() const { return y(); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    int Width() const { return width(); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    int Height() const { return height(); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height);
    QRect BoundsRect() const { return geometry(); }
    // The area children are aligned in, in ClientParent() coordinates.
    virtual QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    void SetClientWidth(int width) { SetWidth(Width() + width - ClientWidth()); }
    int ClientHeight() const { return ClientRect().height(); }
    void SetClientHeight(int height) { SetHeight(Height() + height - ClientHeight()); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    // Places the aligned children inside ClientRect(): top and bottom ones
    // first (in the order of their tops, bottoms), then left and right ones,
    // then the client one in what is left. Among controls at the same edge
    // position, changed (the control whose bounds or alignment just changed)
    // comes first.
    void AlignControls(TControl* changed = nullptr);

    // The parent's edges the control keeps its distance to when the parent
    // is resized: anchored left and right it stretches, anchored to neither
    // side it moves by half the change. Measured from the bounds last set
    // (not from the anchored result), so shrinking and growing back restores
    // them. Aligned controls ignore their anchors.
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    bool TabStop() const { return (focusPolicy() & Qt::TabFocus) != 0; }
    void SetTabStop(bool on);
    // Position among the parent's controls in the Tab chain of the window.
    int TabOrder() const;
    void SetTabOrder(int order);

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }

    // The background colour; painted by controls that show a background.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Follows the parent control's colour until the colour is set.
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);

    // The control's own font. With ParentFont (the default) it follows the
    // parent control's font until it is changed itself.
    TFont* Font() const { return font_; }
    void SetFont(TFont* font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);

    int Cursor() const { return cursor_; }
    void SetCursor(int cursor);

    void BringToFront();
    void SendToBack();
    bool CanFocus() const;
    // Raises EInvalidOperation when the control cannot take the focus.
    void SetFocus();
    bool Focused() const;
    void Invalidate() { update(); }
    void Repaint() { repaint(); }

    // Valid inside Paint only.
    TCanvas* Canvas();

    // Sends CancelMode to the focused control of this control's window.
    void SendCancelMode(TControl* sender);

    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    int DragCursor() const { return dragCursor_; }
    void SetDragCursor(int cursor);
    // Starts dragging this control: at once, or when the mouse has moved
    // threshold pixels (threshold < 0: the platform's drag distance).
    void BeginDrag(bool immediate, int threshold = -1);
    // From BeginDrag to the drop or cancellation, pending start included.
    bool Dragging() const;
    void EndDrag(bool drop);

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
    // The inner widget's hints, for controls placed in Qt layouts.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& h) { onClick_ = h; }
    TNotifyEvent OnDblClick() const { return onDblClick_; }
    void SetOnDblClick(const TNotifyEvent& h) { onDblClick_ = h; }
    TNotifyEvent OnEnter() const { return onEnter_; }
    void SetOnEnter(const TNotifyEvent& h) { onEnter_ = h; }
    TNotifyEvent OnExit() const { return onExit_; }
    void SetOnExit(const TNotifyEvent& h) { onExit_ = h; }
    TKeyEvent OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(const TKeyEvent& h) { onKeyDown_ = h; }
    TKeyPressEvent OnKeyPress() const { return onKeyPress_; }
    void SetOnKeyPress(const TKeyPressEvent& h) { onKeyPress_ = h; }
    TKeyEvent OnKeyUp() const { return onKeyUp_; }
    void SetOnKeyUp(const TKeyEvent& h) { onKeyUp_ = h; }
    TMouseEvent OnMouseDown() const { return onMouseDown_; }
    void SetOnMouseDown(const TMouseEvent& h) { onMouseDown_ = h; }
    TMouseMoveEvent OnMouseMove() const { return onMouseMove_; }
    void SetOnMouseMove(const TMouseMoveEvent& h) { onMouseMove_ = h; }
    TMouseEvent OnMouseUp() const { return onMouseUp_; }
    void SetOnMouseUp(const TMouseEvent& h) { onMouseUp_ = h; }
    TDragOverEvent OnDragOver() const { return onDragOver_; }
    void SetOnDragOver(const TDragOverEvent& h) { onDragOver_ = h; }
    TDragDropEvent OnDragDrop() const { return onDragDrop_; }
    void SetOnDragDrop(const TDragDropEvent& h) { onDragDrop_ = h; }
    TEndDragEvent OnEndDrag() const { return onEndDrag_; }
    void SetOnEndDrag(const TEndDragEvent& h) { onEndDrag_ = h; }
    TStartDragEvent OnStartDrag() const { return onStartDrag_; }
    void SetOnStartDrag(const TStartDragEvent& h) { onStartDrag_ = h; }

protected:
    // Dialog keys (Tab, Enter, Escape, arrows) before anything else; clear
    // key to keep the control's normal handling from seeing it.
    virtual void DialogKey(quint16& key, TShiftState shift);
    // True when the control uses key itself, so Enter and Escape are not
    // offered to the window's default and cancel buttons.
    virtual bool WantKey(quint16 key, TShiftState shift);
    // An Enter or Escape offered to every control of the window; true when
    // this control acted on it (which consumes it).
    virtual bool FormDialogKey(quint16 key, TShiftState shift);
    virtual void KeyDown(quint16& key, TShiftState shift);
    virtual void KeyPress(QChar& key);
    virtual void KeyUp(quint16& key, TShiftState shift);
    // A left-button press as it arrives from the window system, before Qt
    // gives the focus for the click, before MouseDown, the automatic drag
    // and the Qt widget; true when the control dealt with it, so it goes no
    // further. The base deals with none. Not for double clicks. Offered by
    // the application object (OfferLeftButtonDown).
    virtual bool LeftButtonDown(TShiftState shift, int x, int y);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick();
    virtual void DoEnter();
    virtual void DoExit();
    // Why the focus left, while DoExit runs (a window losing activation, a
    // popup opening, another control taking it).
    Qt::FocusReason ExitReason() const { return exitReason_; }
    virtual void Click();
    // Draws the control on Canvas(); the background in Color is already
    // painted unless the control has no background.
    virtual void Paint();
    // Whether paintEvent fills the control with Color before Paint.
    virtual bool PaintsBackground() const { return inner_ == nullptr; }
    // The control must drop any mouse capture and close what it dropped
    // down: its window lost activation, another window is shown modally, or
    // code asked (sender: who asked, nullptr for the window system). The
    // base ends a drag of this control.
    virtual void CancelMode(TControl* sender);
    // The control moved or was resized.
    virtual void BoundsChanged();
    // The font changed (its own or, with ParentFont, the parent's).
    virtual void FontChanged();
    virtual void ColorChanged();

    // Drag targets: Accept comes preset to whether OnDragOver is assigned.
    virtual void DragOver(QObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(QObject* source, int x, int y);
    virtual void DoEndDrag(QObject* target, int x, int y);
    virtual void DoStartDrag();

    // Keys typed in source, a Qt widget of the control other than its inner
    // widget (one of several buttons, a tab bar inside the inner widget),
    // pass through the control's key translation as the inner widget's do.
    void AddKeySource(QWidget* source);

    // Whether a left-button release inside the control raises Click; wrapped
    // buttons and check boxes click through their Qt widget instead.
    void SetClicksOnRelease(bool on) { clicksOnRelease_ = on; }

    void Notification(TComponentCore* component, TOperation operation) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    bool FilterInnerEvent(QObject* watched, QEvent* event);
    bool DispatchEvent(QEvent* event);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend class TDragSession;
    friend bool OfferLeftButtonDown(QObject* receiver, QEvent* event);
    // True when the event was consumed by the library's handling.
    bool TranslateKey(QWidget* target, QKeyEvent* event);
    bool TranslateSourceKey(QWidget* source, QKeyEvent* event);
    bool TranslateMouse(QMouseEvent* event);
    // Events common to the control and its inner widget; true consumes.
    bool HandleInputEvent(QEvent* event);
    // Shows the context menu at a position of the control; false without one.
    bool ShowContextMenu(QPoint pos);
    void ParentChanged();
    void ApplyFont();
    void ApplyColor();
    void ApplyCursor();
    void GeometryChanged(bool resized);
    void RequestParentAlign();
    void RememberAnchorBase();
    void ApplyAnchorsToChildren();
    bool BroadcastFormDialogKey(quint16 key, TShiftState shift);
    static QList<TControl*> SortedByTabRank(QList<TControl*> controls);
    static void CollectTabChain(TControl* container, QList<QWidget*>& chain);

    QWidget* inner_ = nullptr;
    Qt::FocusReason exitReason_ = Qt::OtherFocusReason;
    QList<QPointer<QWidget>> keySources_;
    TPopupMenu* popupMenu_ = nullptr;
    TFont* font_ = nullptr;
    TCanvas* canvas_ = nullptr;
    TColor color_ = clBtnFace;
    int cursor_ = crDefault;
    int dragCursor_ = crDrag;
    TAlign align_ = alNone;
    TAnchors anchors_ = TAnchors(akLeft) | akTop;
    // What the anchors measure from: the bounds last set and the parent's
    // client size then (invalid without a parent).
    QRect anchorBounds_;
    QSize anchorParentSize_;
    bool anchoring_ = false; // the parent is placing this control by its anchors
    TDragMode dragMode_ = dmManual;
    bool parentFont_ = true;
    bool parentColor_ = false;
    bool inheriting_ = false; // taking the parent's font or colour
    bool aligning_ = false;
    bool clicksOnRelease_ = true;
    bool clickPending_ = false; // a left press that a release turns into a click
    bool typing_ = false;       // a key-press we re-send with a changed character
    quint64 tabRank_;
    TNotifyEvent onClick_, onDblClick_, onEnter_, onExit_;
    TKeyEvent onKeyDown_, onKeyUp_;
    TKeyPressEvent onKeyPress_;
    TMouseEvent onMouseDown_, onMouseUp_;
    TMouseMoveEvent onMouseMove_;
    TDragOverEvent onDragOver_;
    TDragDropEvent onDragDrop_;
    TEndDragEvent onEndDrag_;
    TStartDragEvent onStartDrag_;
};

using TAlign = TControl::TAlign;
inline constexpr TAlign alNone = TControl::alNone;
inline constexpr TAlign alTop = TControl::alTop;
inline constexpr TAlign alBottom = TControl::alBottom;
inline constexpr TAlign alLeft = TControl::alLeft;
inline constexpr TAlign alRight = TControl::alRight;
inline constexpr TAlign alClient = TControl::alClient;
using TDragMode = TControl::TDragMode;
using TAnchorKind = TControl::TAnchorKind;
using TAnchors = TControl::TAnchors;
inline constexpr TAnchorKind akLeft = TControl::akLeft;
inline constexpr TAnchorKind akTop = TControl::akTop;
inline constexpr TAnchorKind akRight = TControl::akRight;
inline constexpr TAnchorKind akBottom = TControl::akBottom;
inline constexpr TDragMode dmManual = TControl::dmManual;
inline constexpr TDragMode dmAutomatic = TControl::dmAutomatic;

Q_DECLARE_OPERATORS_FOR_FLAGS(TControl::TAnchors)

// "Posts a key message": a key-down of key for the control, arriving after
// the current handler has returned; a posted Tab moves the focus as a typed
// one does.
void PostKeyDown(TControl* control, quint16 key, TShiftState shift = {});

// Offers a left-button press for a control's own window (the control or
// its Qt widget) to the control's LeftButtonDown before anything else sees
// it; true when the control took it. TQtApplication calls it for every
// event.
bool OfferLeftButtonDown(QObject* receiver, QEvent* event);

// Sends CancelMode to the control that has the focus in the application.
void SendCancelMode(TControl* sender);

// The nearest TControl at or above widget, or nullptr.
TControl* ControlOf(QWidget* widget);

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TKeyEvent)
Q_DECLARE_METATYPE(nuv::TKeyPressEvent)
Q_DECLARE_METATYPE(nuv::TMouseEvent)
Q_DECLARE_METATYPE(nuv::TMouseMoveEvent)
