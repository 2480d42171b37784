/*
 * Wraps a QWidget as a library-style control. It turns Qt key, mouse, focus and context-menu
 * events into KeyDown, KeyPress, MouseDown, Click and the other handlers, and lays out child
 * controls by Align and Anchors whenever the control is resized. Input arrives through event()
 * when the control has no inner widget. Otherwise it arrives through eventFilter, which watches
 * the inner widget, the inner widget's direct children such as a scroll area's viewport, and any
 * added key sources. Font and colour follow the parent control while parentFont_ and parentColor_
 * are set; the inheriting_ flag marks copies made on the parent's behalf. Tab order comes from
 * ranks taken from a global counter, and popup menus, drags and cancel mode are handled here too.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Menus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace nuv {

namespace {

// Tab order among siblings follows these ranks; new controls come last.
quint64 nextTabRank = 0;

// These keys reach DialogKey before KeyDown; if DialogKey sets the key to 0, the key is consumed.
bool isDialogKey(quint16 key) {
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

// Any button other than right or middle, such as a side button, is reported as mbLeft.
TMouseButton buttonOf(Qt::MouseButton button) {
    return button == Qt::RightButton ? mbRight : button == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

// Starts at the widget itself, so an inner widget or a viewport resolves to the control around it;
// returns nullptr when no ancestor is a TControl.
TControl* ControlOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* control = qobject_cast<TControl*>(w)) return control;
    return nullptr;
}

// The pre-incremented counter gives each new control a higher rank than every existing one; a font
// change not made by inheritance detaches the control from its parent's font.
TControl::TControl(TComponentCore* owner, QWidget* parent)
    : QWidget(parent), TComponentCore(owner), tabRank_(++nextTabRank) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    font_ = new TFont(this);
    font_->SetOnChange([this](QObject*) {
        if (!inheriting_) parentFont_ = false;
        ApplyFont();
    });
    // Runs the parent-change steps for the parent given at construction; ApplyFont follows because
    // ParentChanged only applies the font when there is a parent to copy from.
    ParentChanged();
    ApplyFont();
}

TControl::~TControl() {
    NotifyDestroying();
}

// The name is also the objectName, which appears in the paint failure warning.
void TControl::SetName(const QString& name) {
    TComponentCore::SetName(name);
    setObjectName(name);
}

// A window has no parent control, even when Qt gives it a parent widget.
TControl* TControl::Parent() const {
    if (isWindow()) return nullptr;
    return ControlOf(parentWidget());
}

// Children are placed in the parent's ClientParent, which need not be the parent itself. The
// explicit-hidden state is read before setParent, because setParent changes it.
void TControl::SetParent(TControl* parent) {
    QWidget* target = parent ? parent->ClientParent() : nullptr;
    if (target == parentWidget()) return;
    const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    setParent(target); // ParentChange takes the parent's font and colour
    // Qt hides a widget it moves; a control keeps its own Visible.
    if (target && !hidden && target->isVisible()) show();
    // A control with no parent widget would become its own window, so it is hidden instead.
    if (!target) hide();
}

// findChildren searches all descendants, so only controls whose Parent() is this are kept; this
// drops grandchildren and windows owned by this control.
QList<TControl*> TControl::ChildControls() const {
    QList<TControl*> result;
    const QList<TControl*> all = findChildren<TControl*>();
    for (TControl* c : all)
        if (c->Parent() == this) result.append(c);
    return result;
}

// Indexes the same list ChildControls returns; an index outside 0..size-1 throws EListError.
TControl* TControl::Controls(int index) const {
    const QList<TControl*> children = ChildControls();
    if (index < 0 || index >= children.size())
        throw EListError("Control index out of bounds (%d)", index);
    return children[index];
}

// Child controls owned by a component other than root are skipped.
void TControl::GetChildren(const TGetChildProc& proc, TComponentCore* root) {
    TComponentCore::GetChildren(proc, root);
    for (TControl* c : ChildControls())
        if (c->Owner() == root) proc(c);
}

// Only a TControl becomes the visual parent; any other component goes to the base class.
void TControl::SetParentComponent(TComponentCore* parent) {
    if (auto* control = parent ? qobject_cast<TControl*>(parent->AsObject()) : nullptr)
        SetParent(control);
    else
        TComponentCore::SetParentComponent(parent);
}

// inheriting_ is set around the copies so they do not clear parentFont_ or parentColor_.
void TControl::ParentChanged() {
    TControl* parent = Parent();
    if (parent) {
        inheriting_ = true;
        if (parentFont_) font_->Assign(parent->font_);
        if (parentColor_) SetColor(parent->color_);
        inheriting_ = false;
    }
    QWidget* p = parentWidget();
    const bool explicitlyHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    // A child that was not explicitly hidden becomes visible once its new parent is visible.
    if (!isWindow() && p && p->isVisible() && !explicitlyHidden) show();
    RememberAnchorBase();
    RequestParentAlign();
}

// Bounds and alignment

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes are clamped to zero, so SetBounds(10, 10, -5, 20) gives a 0x20 rectangle; an
    // unchanged geometry returns without sending any notification.
    const QRect bounds(left, top, std::max(0, width), std::max(0, height));
    if (bounds == geometry()) return;
    const bool resized = bounds.size() != size();
    setGeometry(bounds);
    // A hidden widget hears of its new geometry only when shown; the library
    // expects to hear now.
    if (!isVisible()) GeometryChanged(resized);
}

// Uses contentsRect, so the rectangle excludes contents margins and its origin need not be 0,0.
QRect TControl::ClientRect() const {
    return contentsRect();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    RequestParentAlign();
}

// A control with alNone never makes its parent lay out again.
void TControl::RequestParentAlign() {
    if (align_ == alNone) return;
    if (TControl* parent = Parent()) parent->AlignControls(this);
}

// aligning_ stops re-entry: setGeometry on a child resizes it, and GeometryChanged then calls back
// here through RequestParentAlign. Top controls take their strips first, then bottom, left and
// right controls, and alClient fills what remains; hidden children are skipped. Example in a
// 100x100 client area with a top child 20 high, a bottom child 10 high and a left child 30 wide:
// the top child gets (0,0,100,20), the bottom child (0,90,100,10), the left child (0,20,30,70) and
// the client child (30,20,70,70).
void TControl::AlignControls(TControl* changed) {
    if (aligning_) return;
    aligning_ = true;
    QRect area = ClientRect();
    const QList<TControl*> children = ChildControls();
    // Does the same as SetBounds, but without the early return on the anchoring path; the area can
    // run out, so sizes are clamped at zero.
    auto place = [](TControl* c, QRect r) {
        r.setWidth(std::max(0, r.width()));
        r.setHeight(std::max(0, r.height()));
        if (r == c->geometry()) return;
        const bool resized = r.size() != c->size();
        c->setGeometry(r);
        if (!c->isVisible()) c->GeometryChanged(resized);
    };
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        QList<TControl*> group;
        for (TControl* c : children)
            if (c->align_ == kind && c->Visible()) group.append(c);
        // Those nearer the edge they align to come first.
        auto edge = [kind](TControl* c) {
            switch (kind) {
            case alTop:
                return c->y();
            case alBottom:
                return -(c->y() + c->height());
            case alLeft:
                return c->x();
            case alRight:
                return -(c->x() + c->width());
            default:
                return 0;
            }
        };
        // When two controls are at the same edge position, the control that asked for alignment
        // goes first.
        std::stable_sort(group.begin(), group.end(), [&](TControl* a, TControl* b) {
            if (edge(a) != edge(b)) return edge(a) < edge(b);
            return a == changed && b != changed;
        });
        for (TControl* c : group) {
            switch (kind) {
            case alTop:
                place(c, QRect(area.left(), area.top(), area.width(), c->height()));
                area.setTop(area.top() + c->height());
                break;
            case alBottom:
                place(c, QRect(area.left(), area.bottom() + 1 - c->height(), area.width(),
                               c->height()));
                area.setBottom(area.bottom() - c->height());
                break;
            case alLeft:
                place(c, QRect(area.left(), area.top(), c->width(), area.height()));
                area.setLeft(area.left() + c->width());
                break;
            case alRight:
                place(c,
                      QRect(area.right() + 1 - c->width(), area.top(), c->width(), area.height()));
                area.setRight(area.right() - c->width());
                break;
            default:
                place(c, area);
                break;
            }
        }
    }
    aligning_ = false;
}

// The current geometry and parent size become the base that later anchor moves are measured from.
void TControl::SetAnchors(TAnchors anchors) {
    anchors_ = anchors;
    RememberAnchorBase();
}

// Skipped while anchoring_ is set, so every resize is measured from the same base rather than from
// the last step; with no parent the size is invalid and anchors are not applied.
void TControl::RememberAnchorBase() {
    if (anchoring_) return;
    TControl* parent = Parent();
    anchorBounds_ = geometry();
    anchorParentSize_ = parent ? parent->ClientRect().size() : QSize();
}

// Each direction is handled by follow. With both edges anchored, the control stretches; with only
// the far edge, it moves; with neither, it moves by half the change. Example: base parent width
// 200, new width 250, child at x=10 and 50 wide: anchored left and right it becomes 100 wide;
// anchored right only, x becomes 60; with neither, x becomes 35.
void TControl::ApplyAnchorsToChildren() {
    const QSize size = ClientRect().size();
    // Near and far: the edges of one direction the control is anchored to.
    auto follow = [](bool near, bool far, int delta, int& pos, int& extent) {
        if (near && far)
            extent += delta;
        else if (far)
            pos += delta;
        else if (!near)
            pos += delta / 2;
    };
    for (TControl* c : ChildControls()) {
        if (c->align_ != alNone || !c->anchorParentSize_.isValid()) continue;
        const TAnchors a = c->anchors_;
        const QRect r = c->anchorBounds_;
        int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        follow(a & akLeft, a & akRight, size.width() - c->anchorParentSize_.width(), x, w);
        follow(a & akTop, a & akBottom, size.height() - c->anchorParentSize_.height(), y, h);
        c->anchoring_ = true;
        c->SetBounds(x, y, w, h);
        c->anchoring_ = false;
    }
}

// The inner widget is resized to fill the control. Children are re-anchored and re-aligned only on
// a resize, and the parent re-lays aligned siblings because this control's size changed.
void TControl::GeometryChanged(bool resized) {
    if (resized && inner_) inner_->setGeometry(rect());
    RememberAnchorBase();
    BoundsChanged();
    if (resized) {
        ApplyAnchorsToChildren();
        AlignControls();
        RequestParentAlign();
    }
}

void TControl::BoundsChanged() {}

void TControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    GeometryChanged(true);
}

void TControl::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    GeometryChanged(false);
}

// Visibility, focus, order

bool TControl::Visible() const {
    // For a child this is its own flag, so it stays true while an ancestor is hidden; a window
    // reports whether it is actually shown.
    if (isWindow()) return isVisible();
    return !(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TControl::SetVisible(bool visible) {
    setVisible(visible);
}

// ClickFocus rather than NoFocus, so a control without a tab stop can still be focused by
// clicking; the inner widget uses the same policy.
void TControl::SetTabStop(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    if (inner_) inner_->setFocusPolicy(focusPolicy());
}

// Returns -1 without a parent; otherwise the position among siblings sorted by rank.
int TControl::TabOrder() const {
    TControl* parent = Parent();
    if (!parent) return -1;
    return int(SortedByTabRank(parent->ChildControls()).indexOf(const_cast<TControl*>(this)));
}

// The order is clamped to the sibling count, and every sibling gets a fresh rank in its new order.
// Example: with siblings A, B, C, SetTabOrder(0) on C gives C, A, B.
void TControl::SetTabOrder(int order) {
    TControl* parent = Parent();
    if (!parent) return;
    QList<TControl*> siblings = SortedByTabRank(parent->ChildControls());
    siblings.removeOne(this);
    order = std::clamp(order, 0, int(siblings.size()));
    siblings.insert(order, this);
    for (TControl* c : siblings)
        c->tabRank_ = ++nextTabRank;
    // Qt keeps one focus chain per window: rebuild it in tab order.
    TControl* root = ControlOf(window());
    while (root && root->Parent())
        root = root->Parent();
    if (!root) return;
    QList<QWidget*> chain;
    CollectTabChain(root, chain);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

// A stable sort, so controls with equal ranks keep the order they came in.
QList<TControl*> TControl::SortedByTabRank(QList<TControl*> controls) {
    std::stable_sort(controls.begin(), controls.end(),
                     [](TControl* a, TControl* b) { return a->tabRank_ < b->tabRank_; });
    return controls;
}

// Depth first, each container before its children; KeyTarget is added so focus lands in the inner
// widget.
void TControl::CollectTabChain(TControl* container, QList<QWidget*>& chain) {
    for (TControl* c : SortedByTabRank(container->ChildControls())) {
        if (c->TabStop()) chain.append(c->KeyTarget());
        CollectTabChain(c, chain);
    }
}

// Uses isVisible, the effective visibility, unlike Visible(), so a control under a hidden parent
// cannot take focus.
bool TControl::CanFocus() const {
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
}

void TControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    KeyTarget()->setFocus(Qt::OtherFocusReason);
}

// Focus in the inner widget counts as focus of the control.
bool TControl::Focused() const {
    return (inner_ ? inner_ : this)->hasFocus();
}

void TControl::BringToFront() {
    raise();
}

void TControl::SendToBack() {
    lower();
}

// Colour, font, cursor

void TControl::SetColor(TColor color) {
    // Any colour set other than by inheritance clears parentColor_, even when it equals the
    // current colour. The change cascades to children that follow their parent's colour, with
    // their inheriting_ set so they keep following.
    if (!inheriting_) parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    ApplyColor();
    ColorChanged();
    update();
    for (TControl* child : ChildControls())
        if (child->parentColor_) {
            child->inheriting_ = true;
            child->SetColor(color);
            child->inheriting_ = false;
        }
}

// Turning the flag on copies the parent's colour at once; turning it off keeps the current colour.
void TControl::SetParentColor(bool on) {
    parentColor_ = on;
    if (TControl* parent = Parent(); on && parent) {
        inheriting_ = true;
        SetColor(parent->color_);
        inheriting_ = false;
    }
}

// Only the inner widget's palette changes; clNone and clDefault keep Qt's colours. Both Base and
// Window are set so edit areas and frames match.
void TControl::ApplyColor() {
    if (!inner_ || color_ == clNone || color_ == clDefault) return;
    QPalette palette = inner_->palette();
    palette.setColor(QPalette::Base, ColorToQColor(color_));
    palette.setColor(QPalette::Window, ColorToQColor(color_));
    inner_->setPalette(palette);
}

void TControl::ColorChanged() {}

// A null font is ignored; Assign fires the font's change handler, which applies the font.
void TControl::SetFont(TFont* font) {
    if (font) font_->Assign(font);
}

void TControl::SetParentFont(bool on) {
    parentFont_ = on;
    if (TControl* parent = Parent(); on && parent) {
        inheriting_ = true;
        font_->Assign(parent->font_);
        inheriting_ = false;
    }
}

// The font colour goes into the palette's text roles. A child copies the font only when it follows
// its parent's font, and its own change handler then passes the font on to its children.
void TControl::ApplyFont() {
    setFont(font_->ToQFont());
    QPalette palette = this->palette();
    const QColor text = ColorToQColor(font_->Color());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    setPalette(palette);
    FontChanged();
    for (TControl* child : ChildControls())
        if (child->parentFont_) {
            child->inheriting_ = true;
            child->font_->Assign(font_);
            child->inheriting_ = false;
        }
}

void TControl::FontChanged() {}

void TControl::SetCursor(int cursor) {
    cursor_ = cursor;
    ApplyCursor();
}

// crDefault only unsets the control's own cursor; any other shape is set on the control and on the
// inner widget.
void TControl::ApplyCursor() {
    if (cursor_ == crDefault) {
        unsetCursor();
        return;
    }
    const QCursor shape(QtCursorShapeOf(cursor_));
    setCursor(shape);
    if (inner_) inner_->setCursor(shape);
}

void TControl::SetDragCursor(int cursor) {
    dragCursor_ = cursor;
}

// Painting

TCanvas* TControl::Canvas() {
    // Created on first use and then kept.
    if (!canvas_) canvas_ = new TCanvas(this);
    return canvas_;
}

// The background is filled only when PaintsBackground is true and the colour is not clNone. The
// canvas is reset on every paint to the control's font and a solid brush, with clBtnFace used for
// clNone. EndPaint also runs when Paint throws a std::exception.
void TControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (PaintsBackground() && color_ != clNone) painter.fillRect(rect(), ColorToQColor(color_));
    TCanvas* canvas = Canvas();
    canvas->BeginPaint(&painter);
    canvas->Font()->Assign(font_);
    canvas->Brush()->SetColor(color_ == clNone ? clBtnFace : color_);
    canvas->Brush()->SetStyle(bsSolid);
    try {
        Paint();
    } catch (const std::exception& error) {
        // Nothing above a paint event can handle it.
        qWarning("%s: painting failed: %s", qPrintable(objectName()), error.what());
    }
    canvas->EndPaint();
}

void TControl::Paint() {}

// Menus

void TControl::SetPopupMenu(TPopupMenu* menu) {
    // FreeNotification lets Notification clear popupMenu_ when the menu is destroyed.
    if (menu == popupMenu_) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponentCore* component, TOperation operation) {
    TComponentCore::Notification(component, operation);
    if (operation == opRemove && popupMenu_ &&
        component == static_cast<TComponentCore*>(popupMenu_))
        popupMenu_ = nullptr;
}

// Walks up the widget parents; the nearest one with a menu wins.
TPopupMenu* TControl::EffectivePopupMenu() const {
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (auto* control = qobject_cast<const TControl*>(w); control && control->popupMenu_)
            return control->popupMenu_;
    return nullptr;
}

// pos is in this control's coordinates. Returns false when there is no menu, so the key or event
// goes on.
bool TControl::ShowContextMenu(QPoint pos) {
    TPopupMenu* menu = EffectivePopupMenu();
    if (!menu) return false;
    menu->PopupFor(this, mapToGlobal(pos));
    return true;
}

// A margin-free layout with no size constraint keeps the inner widget filling the control. The
// focus proxy sends focus to the inner widget, and the event filter routes its input through
// FilterInnerEvent.
void TControl::SetInnerWidget(QWidget* inner) {
    inner_ = inner;
    // It fills the control whatever its size hints say.
    inner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(inner);
    inner->setGeometry(rect());
    setFocusProxy(inner);
    inner->setFocusPolicy(focusPolicy());
    inner->setMouseTracking(true);
    inner->installEventFilter(this);
    // Scroll areas get their mouse events on the viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(inner)) {
        area->viewport()->installEventFilter(this);
        area->viewport()->setMouseTracking(true);
    }
    inner->show();
    ApplyColor();
    ApplyCursor();
}

// The control reports the inner widget's size hints when it has one.
QSize TControl::sizeHint() const {
    return inner_ ? inner_->sizeHint() : QWidget::sizeHint();
}

QSize TControl::minimumSizeHint() const {
    return inner_ ? inner_->minimumSizeHint() : QWidget::minimumSizeHint();
}

// Cancel mode and dragging

void TControl::CancelMode(TControl*) {
    // Ends this control's drag without a drop and releases the mouse only when this control or its
    // inner widget holds it.
    if (Dragging()) EndDrag(false);
    if (QWidget* grabber = QWidget::mouseGrabber();
        grabber && (grabber == this || grabber == inner_))
        grabber->releaseMouse();
}

// The focused control in this window and the drag source, if different and in the same window,
// each get CancelMode once.
void TControl::SendCancelMode(TControl* sender) {
    TControl* focused = ControlOf(QApplication::focusWidget());
    if (focused && focused->window() == window()) focused->CancelMode(sender);
    TControl* source = TDragSession::Instance().Source();
    if (source && source != focused && source->window() == window()) source->CancelMode(sender);
}

// The window is taken from the focused control, or from the drag source when nothing has focus;
// with neither, nothing happens.
void SendCancelMode(TControl* sender) {
    TControl* focused = ControlOf(QApplication::focusWidget());
    if (focused)
        focused->SendCancelMode(sender);
    else if (TControl* source = TDragSession::Instance().Source())
        source->SendCancelMode(sender);
}

void TControl::BeginDrag(bool immediate, int threshold) {
    // The drag starts at the current cursor position.
    TDragSession::Instance().Begin(this, immediate, threshold, QCursor::pos());
}

bool TControl::Dragging() const {
    return TDragSession::Instance().Source() == this;
}

void TControl::EndDrag(bool drop) {
    if (Dragging()) TDragSession::Instance().End(drop);
}

void TControl::DragOver(QObject* source, int x, int y, TDragState state, bool& accept) {
    // Accepting defaults to whether an OnDragOver handler exists; the handler may change it.
    accept = bool(onDragOver_);
    if (onDragOver_) onDragOver_(this, source, x, y, state, accept);
}

void TControl::DragDrop(QObject* source, int x, int y) {
    if (onDragDrop_) onDragDrop_(this, source, x, y);
}

void TControl::DoEndDrag(QObject* target, int x, int y) {
    if (onEndDrag_) onEndDrag_(this, target, x, y);
}

void TControl::DoStartDrag() {
    if (onStartDrag_) onStartDrag_(this);
}

// Keys and mouse

void TControl::DialogKey(quint16&, TShiftState) {}

bool TControl::WantKey(quint16, TShiftState) {
    return false;
}

bool TControl::FormDialogKey(quint16, TShiftState) {
    return false;
}

bool TControl::BroadcastFormDialogKey(quint16 key, TShiftState shift) {
    QWidget* top = window();
    QList<TControl*> controls = top->findChildren<TControl*>();
    if (auto* self = qobject_cast<TControl*>(top)) controls.prepend(self);
    for (TControl* c : controls)
        if (c->isVisible() && c->isEnabled() && c->FormDialogKey(key, shift)) return true;
    return false;
}

void TControl::KeyDown(quint16& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(this, key, shift);
}

void TControl::KeyPress(QChar& key) {
    if (onKeyPress_) onKeyPress_(this, key);
}

void TControl::KeyUp(quint16& key, TShiftState shift) {
    if (onKeyUp_) onKeyUp_(this, key, shift);
}

bool TControl::LeftButtonDown(TShiftState, int, int) {
    return false;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (onMouseMove_) onMouseMove_(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseUp_) onMouseUp_(this, button, shift, x, y);
}

void TControl::DblClick() {
    if (onDblClick_) onDblClick_(this);
}

void TControl::DoEnter() {
    if (onEnter_) onEnter_(this);
}

void TControl::DoExit() {
    if (onExit_) onExit_(this);
}

void TControl::Click() {
    if (onClick_) onClick_(this);
}

// Order of checks: dialog keys, the context-menu keys, popup-menu shortcuts, KeyDown, then Enter
// and Escape offered to the whole window, then KeyPress. Any step that consumes the key returns
// true, and Qt then drops the event.
bool TControl::TranslateKey(QWidget* target, QKeyEvent* event) {
    if (typing_) return false; // our own re-sent key-press
    quint16 key = VirtualKeyOf(event->key(), event->modifiers());
    TShiftState shift = ShiftStateOf(event);
    if (event->type() == QEvent::KeyRelease) {
        if (key) KeyUp(key, shift);
        // A release is consumed only when KeyUp set a key that had a code to 0.
        return key == 0 && VirtualKeyOf(event->key(), event->modifiers()) != 0;
    }
    if (key && isDialogKey(key)) {
        DialogKey(key, shift);
        if (key == 0) return true;
    }
    // The menu key and Shift+F10 ask for the context menu.
    if ((key == VK_APPS && !shift) || (key == VK_F10 && shift == TShiftState(ssShift)))
        if (ShowContextMenu(QPoint(width() / 2, height() / 2))) return true;
    if (key) {
        if (TPopupMenu* menu = EffectivePopupMenu(); menu && menu->IsShortCut(key, shift, this))
            return true;
        KeyDown(key, shift);
        if (key == 0) return true;
        // Enter and Escape that the control does not want are offered to every control in the
        // window through FormDialogKey.
        if ((key == VK_RETURN || key == VK_ESCAPE) && !WantKey(key, shift) &&
            BroadcastFormDialogKey(key, shift))
            return true;
    }
    const QString text = event->text();
    // KeyPress sees only single characters: printable ones, plus carriage return, backspace and
    // Escape. Ctrl+A, whose text is the control character 1, gets no KeyPress.
    if (text.size() != 1 ||
        (text[0].unicode() < 32 && text[0] != '\r' && text[0] != '\b' && text[0] != '\x1b'))
        return false;
    QChar ch = text[0];
    KeyPress(ch);
    if (ch.isNull()) return true;
    if (ch != text[0]) {
        // The handler typed another character: the widget gets that one.
        QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(), QString(ch));
        typing_ = true;
        QCoreApplication::sendEvent(target, &changed);
        typing_ = false;
        return true;
    }
    return false;
}

// A Click needs a left press and a left release on this control, with the release inside its
// rectangle and clicksOnRelease_ set. A double-click clears the pending click, so the second
// release of a double-click does not click. Always returns false, so Qt still delivers the mouse
// event.
bool TControl::TranslateMouse(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        clickPending_ = event->button() == Qt::LeftButton;
        MouseDown(buttonOf(event->button()), shift, p.x(), p.y());
        if (event->button() == Qt::LeftButton && dragMode_ == dmAutomatic && !Dragging())
            TDragSession::Instance().Begin(this, false, -1, event->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonDblClick:
        clickPending_ = false;
        if (event->button() == Qt::LeftButton) DblClick();
        MouseDown(buttonOf(event->button()), shift | ssDouble, p.x(), p.y());
        break;
    case QEvent::MouseMove:
        MouseMove(shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonRelease: {
        const bool click = clickPending_ && event->button() == Qt::LeftButton && rect().contains(p);
        if (event->button() == Qt::LeftButton) clickPending_ = false;
        MouseUp(buttonOf(event->button()), shift, p.x(), p.y());
        if (click && clicksOnRelease_) Click();
        break;
    }
    default:
        break;
    }
    return false;
}

// FocusOut records its reason in exitReason_ and cancels mode when the window is deactivated. Only
// a context menu that was actually shown consumes its event.
bool TControl::HandleInputEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        DoEnter();
        break;
    case QEvent::FocusOut:
        exitReason_ = static_cast<QFocusEvent*>(event)->reason();
        DoExit();
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            CancelMode(nullptr);
        break;
    case QEvent::ContextMenu:
        return ShowContextMenu(static_cast<QContextMenuEvent*>(event)->pos());
    default:
        break;
    }
    return false;
}

// Keys of a key source go through this control's translation, while its mouse events stay its own.
void TControl::AddKeySource(QWidget* source) {
    keySources_.removeAll(nullptr); // sources already gone
    keySources_.append(source);
    source->installEventFilter(this);
}

bool TControl::TranslateSourceKey(QWidget* source, QKeyEvent* event) {
    // typing_ lets the copy sent to the source pass through this filter untouched; returning true
    // swallows the original event.
    if (typing_) return false;
    if (TranslateKey(source, event)) return true;
    // The source handles the key now, so that what it leaves to its parents
    // (the inner widget, this control) is not translated a second time.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                   event->isAutoRepeat(), event->count());
    typing_ = true;
    QCoreApplication::sendEvent(source, &copy);
    typing_ = false;
    return true;
}

// A handler that fails also swallows the event, because RunGuarded then returns false.
bool TControl::eventFilter(QObject* watched, QEvent* event) {
    bool consumed = false;
    // Handlers of the library run here; their errors are reported before
    // they could unwind through Qt's event delivery.
    if (!RunGuarded(this, [&] { consumed = FilterInnerEvent(watched, event); }) || consumed)
        return true;
    return QWidget::eventFilter(watched, event);
}

// Covers the inner widget and its direct children, such as a viewport. Only the inner widget's own
// keys and focus changes are translated; mouse events are translated but still passed on.
bool TControl::FilterInnerEvent(QObject* watched, QEvent* event) {
    if (keySources_.contains(watched)) {
        // Only its keys: a source's mouse stays its own.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        return TranslateSourceKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    }
    if (inner_ && (watched == inner_ || watched->parent() == inner_)) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched == inner_) return TranslateKey(inner_, static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            // Positions in the control's coordinates.
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint pos =
                static_cast<QWidget*>(watched)->mapTo(this, me->position().toPoint());
            QMouseEvent mapped(me->type(), pos, me->globalPosition(), me->button(), me->buttons(),
                               me->modifiers(), me->pointingDevice());
            TranslateMouse(&mapped);
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched == inner_) HandleInputEvent(event);
            break;
        case QEvent::ContextMenu:
            if (HandleInputEvent(event)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// result stays true if the guarded dispatch fails, so a failed handler marks the event as handled.
bool TControl::event(QEvent* event) {
    bool result = true;
    RunGuarded(this, [&] { result = DispatchEvent(event); });
    return result;
}

// Showing or hiding a child realigns its parent, since AlignControls skips hidden controls. Input
// is translated here only without an inner widget; with one, the event filter does it.
bool TControl::DispatchEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        ParentChanged();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        RequestParentAlign();
        break;
    default:
        break;
    }
    if (!inner_) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Before QWidget::event, which would move the focus on Tab.
            if (TranslateKey(this, static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            TranslateMouse(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::ContextMenu:
            if (HandleInputEvent(event)) return true;
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

// Maps the press to the coordinates of the control that contains the widget and returns that
// control's LeftButtonDown result. Presses during a started drag, on disabled controls, or in a
// window the control opened are not offered.
bool OfferLeftButtonDown(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !receiver->isWidgetType()) return false;
    auto* press = static_cast<QMouseEvent*>(event);
    // A running drag owns the mouse.
    if (press->button() != Qt::LeftButton || TDragSession::Instance().Started()) return false;
    auto* widget = static_cast<QWidget*>(receiver);
    TControl* control = ControlOf(widget);
    // Windows a control opened (a dropped-down list) are not the control.
    if (!control || !control->isEnabled() || widget->window() != control->window()) return false;
    const QPoint pos = widget->mapTo(control, press->position().toPoint());
    return control->LeftButtonDown(ShiftStateOf(press), pos.x(), pos.y());
}

// The key press is posted so it arrives after the current handler. Shift+Tab becomes Backtab, Tab
// and Return carry their text so KeyPress sees them, and a null control or a key with no Qt code
// is dropped.
void PostKeyDown(TControl* control, quint16 key, TShiftState shift) {
    int qtKey = QtKeyOf(key);
    if (!control || !qtKey) return;
    Qt::KeyboardModifiers modifiers = ModifiersOf(shift);
    if (key == VK_TAB && shift.testFlag(ssShift)) qtKey = Qt::Key_Backtab;
    QString text = key == VK_TAB ? QString("\t") : key == VK_RETURN ? QString("\r") : QString();
    QCoreApplication::postEvent(control->KeyTarget(),
                                new QKeyEvent(QEvent::KeyPress, qtKey, modifiers, text));
}

} // namespace nuv
