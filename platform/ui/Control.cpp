#include "platform/ui/Control.h"

#include "platform/ui/Menus.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace nuv {

namespace {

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

TMouseButton buttonOf(Qt::MouseButton button) {
    return button == Qt::RightButton ? mbRight : button == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

TControl::TControl(TComponentCore* owner, QWidget* parent)
    : QWidget(parent), TComponentCore(owner) {
    setFocusPolicy(Qt::StrongFocus);
}

TControl::~TControl() {
    NotifyDestroying();
}

void TControl::SetName(const QString& name) {
    TComponentCore::SetName(name);
    setObjectName(name);
}

void TControl::SetTabStop(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    if (inner_) inner_->setFocusPolicy(focusPolicy());
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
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

TPopupMenu* TControl::EffectivePopupMenu() const {
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (auto* control = qobject_cast<const TControl*>(w); control && control->popupMenu_)
            return control->popupMenu_;
    return nullptr;
}

bool TControl::ShowContextMenu(QPoint pos) {
    TPopupMenu* menu = EffectivePopupMenu();
    if (!menu) return false;
    menu->PopupFor(this, mapToGlobal(pos));
    return true;
}

void TControl::SetInnerWidget(QWidget* inner) {
    inner_ = inner;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    setFocusProxy(inner);
    inner->setFocusPolicy(focusPolicy());
    inner->installEventFilter(this);
}

void TControl::DialogKey(quint16&, TShiftState) {}

void TControl::KeyDown(quint16& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(this, key, shift);
}

void TControl::KeyPress(QChar& key) {
    if (onKeyPress_) onKeyPress_(this, key);
}

void TControl::KeyUp(quint16&, TShiftState) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}

void TControl::DoEnter() {
    if (onEnter_) onEnter_(this);
}

void TControl::DoExit() {
    if (onExit_) onExit_(this);
}

void TControl::Click() {
    if (onClick_) onClick_(this);
}

bool TControl::TranslateKey(QWidget* target, QKeyEvent* event) {
    if (typing_) return false; // our own re-sent key-press
    quint16 key = VirtualKeyOf(event->key(), event->modifiers());
    TShiftState shift = ShiftStateOf(event);
    if (event->type() == QEvent::KeyRelease) {
        if (key) KeyUp(key, shift);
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
    }
    const QString text = event->text();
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

bool TControl::TranslateMouse(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MouseDown(buttonOf(event->button()), ShiftStateOf(event), p.x(), p.y());
        break;
    case QEvent::MouseButtonRelease:
        MouseUp(buttonOf(event->button()), ShiftStateOf(event), p.x(), p.y());
        if (event->button() == Qt::LeftButton && rect().contains(p)) Click();
        break;
    default:
        break;
    }
    return false;
}

bool TControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inner_) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return TranslateKey(inner_, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            DoEnter();
            break;
        case QEvent::FocusOut:
            DoExit();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            TranslateMouse(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::ContextMenu:
            if (ShowContextMenu(static_cast<QContextMenuEvent*>(event)->pos())) return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TControl::event(QEvent* event) {
    if (!inner_) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Before QWidget::event, which would move the focus on Tab.
            if (TranslateKey(this, static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::FocusIn:
            DoEnter();
            break;
        case QEvent::FocusOut:
            DoExit();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            TranslateMouse(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::ContextMenu:
            if (ShowContextMenu(static_cast<QContextMenuEvent*>(event)->pos())) return true;
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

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
