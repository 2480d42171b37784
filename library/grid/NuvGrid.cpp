/*
 * Registers the grid class at startup and frees the shared grid menus at shutdown.
 */
#include "library/grid/NuvGrid.h"

#include "library/grid/GridPopupMenus.h"
#include "platform/core/ClassRegistry.h"

namespace nuv {

void InitializeNuvGrid() {
    RegisterClasses({&TNuvDbGrid::staticMetaObject});
}

void FinalizeNuvGrid() {
    FreeGridPopupMenus();
}

} // namespace nuv
