#include "library/dialogs/NuvDualListDlg.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListBox.h"

#include <algorithm>

namespace nuv {

void TNuvDualListDlg::FormActivate(QObject*) {
    SetButtons();
}

void TNuvDualListDlg::SetButtons() {
    const bool sourceHasEntries = SrcList->Items()->Count() > 0;
    const bool targetHasEntries = DstList->Items()->Count() > 0;
    IncludeBtn->SetEnabled(sourceHasEntries);
    IncAllBtn->SetEnabled(sourceHasEntries);
    ExcludeBtn->SetEnabled(targetHasEntries);
    ExAllBtn->SetEnabled(targetHasEntries);
}

int TNuvDualListDlg::GetFirstSelection(TCustomListBox* List) const {
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Selected(i)) return i;
    return -1;
}

void TNuvDualListDlg::SetItem(TListBox* List, int Index) {
    // Made the active control rather than focused outright: a dialog driven
    // before it is shown focuses the list when it appears.
    SetActiveControl(List);
    const int count = List->Items()->Count();
    // An emptied list has nothing to select; the buttons must still follow.
    if (count > 0) {
        Index = std::clamp(Index, 0, count - 1);
        // The focus goes along, so the keys move from here.
        List->SetItemIndex(Index);
        List->SetSelected(Index, true);
    }
    SetButtons();
}

void TNuvDualListDlg::MoveSelected(TCustomListBox* List, TStrings* Items) {
    TStrings* from = List->Items();
    for (int i = from->Count() - 1; i >= 0; --i) {
        if (!List->Selected(i)) continue;
        Items->AddObject(from->Strings(i), from->Objects(i));
        from->Delete(i);
    }
}

void TNuvDualListDlg::MoveSelection(TListBox* from, TListBox* to) {
    const int first = GetFirstSelection(from);
    MoveSelected(from, to->Items());
    SetItem(from, first);
}

void TNuvDualListDlg::MoveAll(TListBox* from, TListBox* to) {
    TStrings* source = from->Items();
    TStrings* target = to->Items();
    for (int i = 0; i < source->Count(); ++i)
        target->AddObject(source->Strings(i), source->Objects(i));
    source->Clear();
    SetItem(from, 0);
}

void TNuvDualListDlg::IncludeBtnClick(QObject*) {
    MoveSelection(SrcList, DstList);
}

void TNuvDualListDlg::ExcludeBtnClick(QObject*) {
    MoveSelection(DstList, SrcList);
}

void TNuvDualListDlg::IncAllBtnClick(QObject*) {
    MoveAll(SrcList, DstList);
}

void TNuvDualListDlg::ExcAllBtnClick(QObject*) {
    MoveAll(DstList, SrcList);
}

void TNuvDualListDlg::MoveItem(TListBox* List, int Index) {
    if (List->SelCount() != 1) return;
    const int last = List->Items()->Count() - 1;
    if (Index < 0)
        Index = last;
    else if (Index > last)
        Index = 0;
    const int current = GetFirstSelection(List);
    if (Index == current) return;
    List->Items()->Move(current, Index);
    SetItem(List, Index);
}

void TNuvDualListDlg::ListKeyDown(QObject* Sender, quint16& Key, TShiftState Shift) {
    TListBox* list = OwnList(Sender);
    if (!list || !(Shift & ssCtrl) || (Key != VK_UP && Key != VK_DOWN)) return;
    // One step from the selected entry, which is what moves; the focus may
    // have been left on another entry by a Ctrl+click.
    const int from = list->SelCount() == 1 ? GetFirstSelection(list) : list->ItemIndex();
    MoveItem(list, Key == VK_UP ? from - 1 : from + 1);
    Key = 0;
}

} // namespace nuv
