#pragma once

// The shared popup menus of data-aware controls.
#include "library/popup/PopupMenuNuvDBControls.h"
#include "library/popup/PopupMenuNuvDBFieldControls.h"
#include "library/popup/PopupMenuNuvDBImage.h"
#include "library/popup/PopupMenuNuvDBMemo.h"

namespace nuv {

class TControl;

// The shared instances, made without owner on first use and freed when the
// unit is finalised. Many controls point to each at once.
TPopupMenuNuvDBFieldControls* DBFieldControlsPopupMenu();
TPopupMenuNuvDBMemo* DBMemoPopupMenu();
TPopupMenuNuvDBImage* DBImagePopupMenu();

// For a control's Loaded: a control without a menu of its own gets the
// shared menu of its kind, except while it is being designed.
void AttachSharedPopupMenu(TControl* control, TPopupMenu* menu);

void InitializeNuvPopup();
// Frees the shared menus that were made, in the order they are declared.
void FinalizeNuvPopup();

} // namespace nuv
