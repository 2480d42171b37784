// The grid text editor's keys: opening and closing the lists, keys for an
// open list, and Ctrl+Enter on an ellipsis button.
#include "library/grid/DBGridInplaceEditBase.h"
#include "platform/dbui/DBGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace nuv {

bool TDBGridInplaceEditBase::ListKey(QKeyEvent* event) {
    if (editStyle_ != esPickList && editStyle_ != esDataList) return false;
    const quint16 key = VirtualKeyOf(event->key(), event->modifiers());
    const bool alt = ShiftStateOf(event).testFlag(ssAlt);
    if ((key == VK_RETURN || key == VK_ESCAPE) && listVisible_ && !alt) {
        CloseUp(key == VK_RETURN);
        return true;
    }
    if ((key == VK_UP || key == VK_DOWN) && alt) {
        if (listVisible_)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    if (!listVisible_) return false;
    // The list never has the focus: it gets the key as typed.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                   event->isAutoRepeat(), event->count());
    QCoreApplication::sendEvent(activeList_->KeyTarget(), &copy);
    return true;
}

void TDBGridInplaceEditBase::KeyDown(quint16& key, TShiftState shift) {
    const TShiftState modifiers = shift & (ssShift | ssAlt | ssCtrl);
    if (editStyle_ == esEllipsis && key == VK_RETURN && modifiers == TShiftState(ssCtrl)) {
        DBGrid()->ClickEditButton();
        // Cleared, the key types no character either.
        key = 0;
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

} // namespace nuv
