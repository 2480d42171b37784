#include "library/grid/NuvInplaceLookupCombo.h"

#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/lookup/NuvDataSourceLink.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"

namespace nuv {

TNuvInplaceLookupCombo::TNuvInplaceLookupCombo(TComponentCore* owner, QWidget* parent)
    : TNuvCustomDBLookupCombo(owner, parent) {
    SetDataLink(std::make_unique<TNuvCustomDataSourceLink>(this));
    SetVisible(false);
}

TNuvDbGrid* TNuvInplaceLookupCombo::Grid() const {
    return grid_;
}

void TNuvInplaceLookupCombo::SetGrid(TNuvDbGrid* grid) {
    grid_ = grid;
}

void TNuvInplaceLookupCombo::SetSearchColumn(int index) {
    TNuvCustomDBLookupCombo::SetSearchColumn(index);
    // A plain key field keeps its search column in the grid's definition.
    TField* field = Field();
    if (!grid_ || !field || field->FieldKind() == fkLookup) return;
    if (TNuvLookupItem* item = grid_->Lookups()->Find(field->FieldName()))
        item->SetListFieldIndex(ListFieldIndex());
}

void TNuvInplaceLookupCombo::EndEdit() {
    if (grid_ && grid_->CanFocus()) grid_->SetFocus();
    SetVisible(false);
}

void TNuvInplaceLookupCombo::DialogKey(quint16& key, TShiftState shift) {
    if (key == VK_TAB && grid_) {
        key = 0;
        if (ListVisible()) CloseUp(EffectiveOptions().testFlag(foAcceptTab));
        if (grid_->CanFocus()) grid_->SetFocus();
        PostKeyDown(grid_, VK_TAB, shift);
    }
    TNuvCustomDBLookupCombo::DialogKey(key, shift);
}

bool TNuvInplaceLookupCombo::WantKey(quint16 key, TShiftState shift) {
    // Enter and Escape end the edit here; they are no form's default keys.
    return key == VK_RETURN || key == VK_ESCAPE || TNuvCustomDBLookupCombo::WantKey(key, shift);
}

void TNuvInplaceLookupCombo::KeyPress(QChar& key) {
    const QChar typed = key;
    const bool wasOpen = ListVisible();
    TNuvCustomDBLookupCombo::KeyPress(key);
    const bool enter = typed == QChar(VK_RETURN);
    const bool escape = typed == QChar(VK_ESCAPE);
    const bool hide = (escape && !wasOpen) ||
                      (escape && wasOpen && EffectiveOptions().testFlag(foEditOnEnter)) ||
                      (enter && !ListVisible());
    if (!hide) return;
    EndEdit();
    // Enter in the closed combo goes on to the grid's Enter-to-Tab; an open
    // list's Enter has become a Tab of its own.
    if (enter && !wasOpen && grid_) grid_->EditorEnter();
}

void TNuvInplaceLookupCombo::DoExit() {
    TNuvCustomDBLookupCombo::DoExit();
    // A window losing the activation or a popup opening ends no edit.
    if (!LeavesControl(ExitReason())) return;
    SetVisible(false);
    if (grid_ && !grid_->IsDestroying() && grid_->OnExit()) grid_->OnExit()(this);
}

void TNuvInplaceLookupCombo::paintEvent(QPaintEvent* event) {
    TDBLookupControl::paintEvent(event);
}

} // namespace nuv
