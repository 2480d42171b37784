#pragma once

#include "library/grid/NuvLookupItem.h"
#include "platform/core/Collection.h"

namespace nuv {

class TComponentCore;

// A grid's lookup definitions (Lookups), found by the name of the grid field
// they apply to. The grid is the collection's owner: it is told when a list
// source goes away and then calls SourceRemoved.
class TNuvLookupCol : public TCollection {
    Q_OBJECT
public:
    // itemClass must be TNuvLookupItem or derive from it, else
    // EComponentError.
    explicit TNuvLookupCol(TComponentCore* grid,
                           const QMetaObject* itemClass = &TNuvLookupItem::staticMetaObject);

    TComponentCore* Grid() const { return grid_; }
    TNuvLookupItem* Lookup(int index) const;
    // The first definition whose DataField is fieldName without regard to
    // case, or null.
    TNuvLookupItem* Find(const QString& fieldName) const;

    // Definitions on source lose it.
    void SourceRemoved(TComponentCore* source);
    // Moves the items of other to this collection, replacing its own.
    void TakeItems(TNuvLookupCol& other);

private:
    TComponentCore* grid_;
};

} // namespace nuv
