#include "library/dialogs/NuvDualListDlg.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ListBox.h"

namespace nuv {

void TNuvDualListDlg::ListDragOver(QObject* Sender, QObject* Source, int, int, TDragState,
                                   bool& Accept) {
    TListBox* from = OwnList(Source);
    const int selected = from ? from->SelCount() : 0;
    if (selected == 0) {
        Accept = false;
    } else if (selected == 1) {
        from->SetDragCursor(crDrag);
        Accept = true;
    } else if (Sender == Source) {
        // Several entries have no one place to go within their own list.
        Accept = false;
    } else {
        from->SetDragCursor(crMultiDrag);
        Accept = true;
    }
}

void TNuvDualListDlg::ListDragDrop(QObject* Sender, QObject* Source, int X, int Y) {
    TListBox* target = OwnList(Sender);
    TListBox* from = OwnList(Source);
    if (!target || !from) return;
    if (target == from) {
        // Below the last entry gives -1, which MoveItem takes as the end.
        MoveItem(target, target->ItemAtPos(QPoint(X, Y), true));
    } else if (from == DstList) {
        ExcludeBtnClick(Sender);
    } else {
        IncludeBtnClick(Sender);
    }
}

} // namespace nuv
