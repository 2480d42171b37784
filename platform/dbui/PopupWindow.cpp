/*
 * Builds the frameless, never-activated window a drop-down list is shown in, and a watcher that
 * reports mouse presses falling outside a given set of widgets. The watcher does this through an
 * application-wide event filter, installed by Start and removed by Stop, and treats each listed
 * widget together with all its descendants as inside.
 */
#include "platform/dbui/PopupWindow.h"

#include <QApplication>
#include <QMouseEvent>

namespace nuv {

namespace {

// A tool-tip window: placed exactly where asked, above other windows, and
// never activated, also by window systems that activate every other kind of
// window they show (the offscreen platform does).
constexpr Qt::WindowFlags kPopupFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

} // namespace

TPopupWindow::TPopupWindow(QWidget* parent) : QFrame(parent, kPopupFlags) {
    // With the tool-tip flags, this lets showing the window leave the activation with the window
    // of the control that dropped it down.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(BorderWidth);
    hide();
}

TPopupWindow::~TPopupWindow() {
    // Set before QFrame's destructor deletes the children, so a child can ask Dying() during its
    // own teardown.
    dying_ = true;
}

void TPopupWindow::SetOwnerWidget(QWidget* parent) {
    if (parentWidget() == parent) return;
    const bool shown = isVisible();
    setParent(parent, kPopupFlags);
    // setParent resets the window, so the attribute is set again for later shows to stay without
    // activation.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!shown) hide();
}

TOutsideClickWatcher::~TOutsideClickWatcher() {
    Stop();
}

void TOutsideClickWatcher::Start(QList<QWidget*> inside) {
    inside_.clear();
    for (QWidget* w : inside)
        inside_.append(w);
    // The filter is installed once however often Start is called; a second Start only replaces the
    // inside set.
    if (!watching_) qApp->installEventFilter(this);
    watching_ = true;
}

void TOutsideClickWatcher::Stop() {
    if (watching_) qApp->removeEventFilter(this);
    watching_ = false;
    inside_.clear();
}

bool TOutsideClickWatcher::Inside(QWidget* widget) const {
    // Entries are QPointers, so a destroyed widget reads as null and is skipped.
    for (const QPointer<QWidget>& w : inside_)
        if (w && (widget == w || w->isAncestorOf(widget))) return true;
    return false;
}

bool TOutsideClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Presses, double clicks and presses on a window frame all count. The event is always passed
    // on, so the press still reaches its target.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::NonClientAreaMouseButtonPress) &&
        watched->isWidgetType() && !Inside(static_cast<QWidget*>(watched)) && OnPress)
        OnPress();
    return QObject::eventFilter(watched, event);
}

} // namespace nuv
