/*
 * Makes no menu; every call returns nullptr.
 */
#include "library/grid/GridLookupPopupMenu.h"

namespace nuv {

TPopupMenu* DBGridLookupPopupMenu() {
    return nullptr;
}

} // namespace nuv
