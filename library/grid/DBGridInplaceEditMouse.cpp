// The grid text editor's mouse: the button, a press dragged into the open
// list, and what closes the list without accepting.
#include "library/grid/DBGridInplaceEditBase.h"
#include "library/grid/PopupListbox.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace nuv {

void TDBGridInplaceEditBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A press on the button closes an open list unaccepted. Otherwise it starts tracking the
    // button as pressed and opens the list, if there is one. The base handler runs in every case.
    if (button == mbLeft && !shift.testFlag(ssDouble) && ButtonRect().contains(x, y)) {
        if (listVisible_) {
            CloseUp(false);
        } else {
            tracking_ = true;
            TrackButton(x, y);
            if (activeList_) DropDown();
        }
    }
    TInplaceEdit::MouseDown(button, shift, x, y);
}

void TDBGridInplaceEditBase::MouseMove(TShiftState shift, int x, int y) {
    UpdateButtonCursor(x, y);
    // Once a press has moved into the list, each move reaches the list with the left button held.
    if (overList_) {
        SendMouseToList(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x, y);
        return;
    }
    if (tracking_) {
        TrackButton(x, y);
        QWidget* list = listVisible_ ? ListMouseTarget() : nullptr;
        // The point goes through global coordinates because the list is a separate window.
        if (list && list->rect().contains(list->mapFromGlobal(mapToGlobal(QPoint(x, y))))) {
            // The press on the button goes on as a press in the list.
            StopTracking();
            overList_ = true;
            SendMouseToList(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x, y);
            return;
        }
    }
    TInplaceEdit::MouseMove(shift, x, y);
}

void TDBGridInplaceEditBase::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (overList_ && button == mbLeft) {
        overList_ = false;
        SendMouseToList(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
        return;
    }
    // This is read before StopTracking, which clears pressed_. The ellipsis click fires only when
    // the release is still over the button.
    const bool click = button == mbLeft && editStyle_ == esEllipsis && pressed_;
    StopTracking();
    if (click) DBGrid()->ClickEditButton();
    TInplaceEdit::MouseUp(button, shift, x, y);
}

void TDBGridInplaceEditBase::TrackButton(int x, int y) {
    const bool pressed = ButtonRect().contains(x, y);
    // Only a change repaints, and only the button area.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    LineEdit()->update(ButtonRect());
}

void TDBGridInplaceEditBase::StopTracking() {
    if (!tracking_) return;
    // A point left of and above the editor clears pressed_.
    TrackButton(-1, -1);
    tracking_ = false;
}

QWidget* TDBGridInplaceEditBase::ListMouseTarget() const {
    if (activeList_ == dataList_) return dataList_;
    // Item views take mouse input on their viewport, not on the list widget itself.
    return pickList_ ? pickList_->ListWidget()->viewport() : nullptr;
}

void TDBGridInplaceEditBase::SendMouseToList(QEvent::Type type, Qt::MouseButton button,
                                             Qt::MouseButtons buttons, int x, int y) {
    QWidget* target = ListMouseTarget();
    if (!target) return;
    const QPoint global = mapToGlobal(QPoint(x, y));
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void TDBGridInplaceEditBase::ListMouseUp(TMouseButton button, int x, int y) {
    // A release inside the data list's client area accepts; anywhere else the list closes
    // unaccepted.
    if (button == mbLeft) CloseUp(dataList_->ClientRect().contains(x, y));
}

void TDBGridInplaceEditBase::UpdateButtonCursor(int x, int y) {
    // Over the text the cursor is the control's own, or an I-beam by default; over the button it
    // is an arrow.
    Qt::CursorShape shape = Cursor() == crDefault ? Qt::IBeamCursor : QtCursorShapeOf(Cursor());
    if (ButtonRect().contains(x, y)) shape = Qt::ArrowCursor;
    if (LineEdit()->cursor().shape() != shape) LineEdit()->setCursor(shape);
}

void TDBGridInplaceEditBase::CancelMode(TControl* sender) {
    // Cancelling from the editor or its own list keeps the list open; any other sender closes it.
    if (sender != this && sender != activeList_) CloseUp(false);
    StopTracking();
    TInplaceEdit::CancelMode(sender);
}

void TDBGridInplaceEditBase::DoExit() {
    CloseUp(false);
    TInplaceEdit::DoExit();
}

void TDBGridInplaceEditBase::hideEvent(QHideEvent* event) {
    RunGuarded(this, [this] { CloseUp(false); });
    TInplaceEdit::hideEvent(event);
}

} // namespace nuv
