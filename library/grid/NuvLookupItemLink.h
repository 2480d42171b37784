#pragma once

#include "platform/db/DataLink.h"

namespace nuv {

class TNuvLookupItem;

// The link of a grid lookup definition to its list dataset: the dataset
// opening or closing rebuilds the definition's result field list.
class TNuvLookupItemLink : public TDataLink {
public:
    explicit TNuvLookupItemLink(TNuvLookupItem* item) : item_(item) {}

    TNuvLookupItem* Item() const { return item_; }
    // The item is going away: the link tells it nothing more.
    void ClearItem() { item_ = nullptr; }

protected:
    void ActiveChanged() override;

private:
    TNuvLookupItem* item_;
};

} // namespace nuv
