#pragma once

namespace nuv {

class TPopupMenu;

// The lookup menu shared by the grid's in-place lookup combos. The grid's
// shared menus are not built yet, so there is none: nullptr.
TPopupMenu* DBGridLookupPopupMenu();

} // namespace nuv
