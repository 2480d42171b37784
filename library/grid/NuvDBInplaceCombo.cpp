#include "library/grid/NuvDBInplaceCombo.h"

#include "library/grid/NuvDbGrid.h"
#include "platform/dbui/DBControlLink.h"

namespace nuv {

TNuvDBInplaceCombo::TNuvDBInplaceCombo(TComponentCore* owner, QWidget* parent)
    : TNuvCustomDBCombo(owner, parent) {
    SetVisible(false);
}

TNuvDbGrid* TNuvDBInplaceCombo::Grid() const {
    return grid_;
}

void TNuvDBInplaceCombo::SetGrid(TNuvDbGrid* grid) {
    grid_ = grid;
}

void TNuvDBInplaceCombo::DialogKey(quint16& key, TShiftState shift) {
    if (key == VK_TAB && grid_) {
        key = 0;
        if (grid_->CanFocus()) grid_->SetFocus();
        PostKeyDown(grid_, VK_TAB, shift);
    }
    TNuvCustomDBCombo::DialogKey(key, shift);
}

bool TNuvDBInplaceCombo::WantKey(quint16 key, TShiftState shift) {
    // Enter and Escape end the edit here; they are no form's default keys.
    return key == VK_RETURN || key == VK_ESCAPE || TNuvCustomDBCombo::WantKey(key, shift);
}

void TNuvDBInplaceCombo::KeyPress(QChar& key) {
    const QChar typed = key;
    TNuvCustomDBCombo::KeyPress(key);
    if (typed != QChar(VK_RETURN) && typed != QChar(VK_ESCAPE)) return;
    if (grid_ && grid_->CanFocus()) grid_->SetFocus();
    SetVisible(false);
    if (typed == QChar(VK_RETURN) && grid_) grid_->EditorEnter();
    key = QChar();
}

void TNuvDBInplaceCombo::DoExit() {
    TNuvCustomDBCombo::DoExit();
    // A window losing the activation or a popup opening ends no edit; nor
    // does the combo's own list taking the focus.
    if (!LeavesControl(ExitReason()) || DroppedDown()) return;
    SetVisible(false);
    if (!grid_ || grid_->IsDestroying()) return;
    if (grid_->OnExit()) grid_->OnExit()(this);
    if (grid_->OnClick()) grid_->OnClick()(this);
}

} // namespace nuv
