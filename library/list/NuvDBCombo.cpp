/*
 * Adds form behaviour to the list combo: the shared menu after loading, and Enter as Tab after the
 * inherited key handling.
 */
#include "library/list/NuvDBCombo.h"

#include "library/core/NuvUtils.h"
#include "library/popup/NuvPopup.h"

namespace nuv {

void TNuvDBCombo::Loaded() {
    TNuvCustomDBCombo::Loaded();
    AttachSharedPopupMenu(this, DBFieldControlsPopupMenu());
}

void TNuvDBCombo::KeyDown(quint16& key, TShiftState shift) {
    TNuvCustomDBCombo::KeyDown(key, shift);
    if (KeyEnterToTab()) EnterToTab(this, key);
}

} // namespace nuv
