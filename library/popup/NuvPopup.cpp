#include "library/popup/NuvPopup.h"

#include "platform/ui/Control.h"

namespace nuv {

namespace {

TPopupMenuNuvDBFieldControls*& fieldControlsMenu() {
    static TPopupMenuNuvDBFieldControls* menu = nullptr;
    return menu;
}

} // namespace

TPopupMenuNuvDBFieldControls* DBFieldControlsPopupMenu() {
    if (!fieldControlsMenu()) fieldControlsMenu() = new TPopupMenuNuvDBFieldControls;
    return fieldControlsMenu();
}

void AttachSharedPopupMenu(TControl* control, TPopupMenu* menu) {
    if (!control->IsDesigning() && !control->PopupMenu()) control->SetPopupMenu(menu);
}

void InitializeNuvPopup() {}

void FinalizeNuvPopup() {
    FreeAndNil(fieldControlsMenu());
}

} // namespace nuv
