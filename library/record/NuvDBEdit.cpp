/*
 * The Loaded override attaches the shared field-controls menu, and the KeyDown override turns
 * Enter into a posted Tab.
 */
#include "library/record/NuvDBEdit.h"

#include "library/popup/NuvPopup.h"

namespace nuv {

TNuvDBEdit::TNuvDBEdit(TComponentCore* owner, QWidget* parent) : TDBEdit(owner, parent) {}

void TNuvDBEdit::Loaded() {
    TDBEdit::Loaded();
    AttachSharedPopupMenu(this, DBFieldControlsPopupMenu());
}

void TNuvDBEdit::KeyDown(quint16& key, TShiftState shift) {
    TDBEdit::KeyDown(key, shift);
    // The base handler runs first, so a handler that changes key to something other than VK_RETURN
    // stops the Tab.
    if (keyEnterToTab_ && key == VK_RETURN) PostKeyDown(this, VK_TAB);
}

} // namespace nuv
