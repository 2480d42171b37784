/*
 * Keeps a grid's lookup definitions as a collection of TNuvLookupItem. The constructor rejects any
 * other item class. Find picks a definition by its grid field, SourceRemoved clears a removed list
 * source from the definitions using it, and TakeItems moves another collection's definitions here,
 * registering their sources with this collection's grid.
 */
#include "library/grid/NuvLookupCol.h"

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"

namespace nuv {

namespace {

constexpr const char* SNotALookupItemClass = "%s is not a grid lookup item class";

const QMetaObject* checkedItemClass(const QMetaObject* itemClass) {
    // A null class is rejected too and is named "null" in the message.
    if (!itemClass || !itemClass->inherits(&TNuvLookupItem::staticMetaObject))
        throw EComponentError(SNotALookupItemClass,
                              QString::fromLatin1(itemClass ? itemClass->className() : "null"));
    return itemClass;
}

} // namespace

TNuvLookupCol::TNuvLookupCol(TComponentCore* grid, const QMetaObject* itemClass)
    : TCollection(checkedItemClass(itemClass), grid), grid_(grid) {}

TNuvLookupItem* TNuvLookupCol::Lookup(int index) const {
    return static_cast<TNuvLookupItem*>(Items(index));
}

TNuvLookupItem* TNuvLookupCol::Find(const QString& fieldName) const {
    const QString wanted = fieldName.toUpper();
    for (int i = 0; i < Count(); ++i)
        if (Lookup(i)->DataField().toUpper() == wanted) return Lookup(i);
    return nullptr;
}

void TNuvLookupCol::SourceRemoved(TComponentCore* source) {
    if (!source) return;
    for (int i = 0; i < Count(); ++i) {
        TNuvLookupItem* item = Lookup(i);
        if (item->ListSource() && static_cast<TComponentCore*>(item->ListSource()) == source)
            item->SetListSource(nullptr);
    }
}

void TNuvLookupCol::TakeItems(TNuvLookupCol& other) {
    BeginUpdate();
    try {
        Clear();
        while (other.Count() > 0) {
            TNuvLookupItem* item = other.Lookup(0);
            // Each pass moves the first item that is still in other; the loop runs until other is
            // empty.
            item->SetCollection(this);
            // The source's removal must reach this collection's grid.
            if (grid_ && item->ListSource()) grid_->FreeNotification(item->ListSource());
        }
    } catch (...) {
        // EndUpdate also runs when moving fails, so the collection does not stay in update mode.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

} // namespace nuv
