#pragma once

namespace nuv {

class TPopupMenuNuvDBGrid;
class TPopupMenuNuvDBLookup;

// The grid's shared menus, each made without owner on first use; many
// grids, record forms and in-place combos point to them at once.
TPopupMenuNuvDBGrid* DBGridPopupMenu();
// The lookup menu of the grid's in-place lookup combos. Its navigation
// shortcuts are off: inside a grid those keys move the grid itself.
TPopupMenuNuvDBLookup* DBGridLookupPopupMenu();
// Frees the menus that were made, the grid menu first.
void FreeGridPopupMenus();

} // namespace nuv
