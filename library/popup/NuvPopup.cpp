/*
 * Keeps one lazily made instance of each shared popup menu kind in a function-local static
 * pointer. Shared creates the menu on the first request, and FinalizeNuvPopup frees and nulls each
 * pointer so that a later request makes a new menu.
 */
#include "library/popup/NuvPopup.h"

#include "platform/ui/Control.h"

namespace nuv {

namespace {

TPopupMenuNuvDBFieldControls*& fieldControlsMenu() {
    static TPopupMenuNuvDBFieldControls* menu = nullptr;
    return menu;
}

TPopupMenuNuvDBMemo*& memoMenu() {
    static TPopupMenuNuvDBMemo* menu = nullptr;
    return menu;
}

TPopupMenuNuvDBImage*& imageMenu() {
    static TPopupMenuNuvDBImage* menu = nullptr;
    return menu;
}

template <typename Menu> Menu* Shared(Menu*& menu) {
    if (!menu) menu = new Menu;
    return menu;
}

} // namespace

TPopupMenuNuvDBFieldControls* DBFieldControlsPopupMenu() {
    return Shared(fieldControlsMenu());
}

TPopupMenuNuvDBMemo* DBMemoPopupMenu() {
    return Shared(memoMenu());
}

TPopupMenuNuvDBImage* DBImagePopupMenu() {
    return Shared(imageMenu());
}

void AttachSharedPopupMenu(TControl* control, TPopupMenu* menu) {
    // A control that already has a menu keeps it.
    if (!control->IsDesigning() && !control->PopupMenu()) control->SetPopupMenu(menu);
}

void InitializeNuvPopup() {}

void FinalizeNuvPopup() {
    FreeAndNil(fieldControlsMenu());
    FreeAndNil(memoMenu());
    FreeAndNil(imageMenu());
}

} // namespace nuv
