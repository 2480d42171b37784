/*
 * Keeps each menu in a function-local static pointer. It is created on first request and then
 * shared by every caller until FreeGridPopupMenus frees it.
 */
#include "library/grid/GridPopupMenus.h"

#include "library/grid/PopupMenuNuvDBGrid.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"

namespace nuv {

namespace {

TPopupMenuNuvDBGrid*& gridMenu() {
    static TPopupMenuNuvDBGrid* menu = nullptr;
    return menu;
}

TPopupMenuNuvDBLookup*& gridLookupMenu() {
    static TPopupMenuNuvDBLookup* menu = nullptr;
    return menu;
}

} // namespace

TPopupMenuNuvDBGrid* DBGridPopupMenu() {
    if (!gridMenu()) gridMenu() = new TPopupMenuNuvDBGrid;
    return gridMenu();
}

TPopupMenuNuvDBLookup* DBGridLookupPopupMenu() {
    if (!gridLookupMenu()) {
        gridLookupMenu() = new TPopupMenuNuvDBLookup;
        // Navigation is switched off once, when the menu is created.
        gridLookupMenu()->SetNavigation(false);
    }
    return gridLookupMenu();
}

void FreeGridPopupMenus() {
    FreeAndNil(gridMenu());
    FreeAndNil(gridLookupMenu());
}

} // namespace nuv
