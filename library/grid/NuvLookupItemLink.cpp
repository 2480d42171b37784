/*
 * Rebuilds the owning lookup definition's result field list whenever the list dataset opens or
 * closes.
 */
#include "library/grid/NuvLookupItemLink.h"

#include "library/grid/NuvLookupItem.h"

namespace nuv {

void TNuvLookupItemLink::ActiveChanged() {
    if (item_) item_->UpdateResultFields();
}

} // namespace nuv
