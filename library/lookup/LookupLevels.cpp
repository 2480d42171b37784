/*
 * Holds the upper levels of a multilevel lookup. Each item keeps a raw dataset pointer and
 * registers the collection owner's component for the dataset's free notification, so the owner can
 * clear the pointer through DataSetRemoved. The collection's per-index accessors go through Level,
 * so an index out of range yields null or an empty text. Streaming reads into a temporary
 * collection and then moves its items over with TakeItems.
 */
#include "library/lookup/LookupLevels.h"

#include "platform/core/Filer.h"
#include "platform/db/DataSet.h"

namespace nuv {

TNuvLookupLevelItem::TNuvLookupLevelItem(TCollection* collection) : TCollectionItem(collection) {}

// Null when the item belongs to no collection or the collection has no owner; SetDataSet then
// registers nothing.
TComponentCore* TNuvLookupLevelItem::OwnerComponent() const {
    TCollection* levels = Collection();
    return levels && levels->Owner() ? ComponentOf(levels->Owner()->AsObject()) : nullptr;
}

void TNuvLookupLevelItem::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    TComponentCore* owner = OwnerComponent();
    // The old dataset is unregistered before the new one is registered, so only the current
    // dataset is watched.
    if (owner && dataSet_) owner->RemoveFreeNotification(dataSet_);
    dataSet_ = dataSet;
    if (owner && dataSet_) owner->FreeNotification(dataSet_);
}

void TNuvLookupLevelItem::Assign(TPersistentCore* source) {
    // A null source, or one that is not a level item, goes to the base class.
    auto* level = qobject_cast<TNuvLookupLevelItem*>(source ? source->AsObject() : nullptr);
    if (!level) {
        TCollectionItem::Assign(source);
        return;
    }
    SetDataSet(level->DataSet());
    filterField_ = level->filterField_;
    keyField_ = level->keyField_;
    resultFields_ = level->resultFields_;
}

TNuvLookupLevelCol::TNuvLookupLevelCol(TPersistentCore* owner)
    : TCollection(&TNuvLookupLevelItem::staticMetaObject, owner) {}

TNuvLookupLevelItem* TNuvLookupLevelCol::Level(int index) const {
    // The static_cast holds because the collection is created with TNuvLookupLevelItem's
    // meta-object, so all its items are of that type.
    return index >= 0 && index < Count() ? static_cast<TNuvLookupLevelItem*>(Items(index))
                                         : nullptr;
}

TDataSet* TNuvLookupLevelCol::DataSet(int index) const {
    TNuvLookupLevelItem* level = Level(index);
    return level ? level->DataSet() : nullptr;
}

void TNuvLookupLevelCol::SetDataSet(int index, TDataSet* dataSet) {
    if (TNuvLookupLevelItem* level = Level(index)) level->SetDataSet(dataSet);
}

QString TNuvLookupLevelCol::FilterField(int index) const {
    TNuvLookupLevelItem* level = Level(index);
    return level ? level->FilterField() : QString();
}

QString TNuvLookupLevelCol::KeyField(int index) const {
    TNuvLookupLevelItem* level = Level(index);
    return level ? level->KeyField() : QString();
}

QString TNuvLookupLevelCol::ResultFields(int index) const {
    TNuvLookupLevelItem* level = Level(index);
    return level ? level->ResultFields() : QString();
}

// Each matching level is cleared, since several levels can share one dataset.
void TNuvLookupLevelCol::DataSetRemoved(TComponentCore* dataSet) {
    for (int i = 0; i < Count(); ++i) {
        TNuvLookupLevelItem* level = Level(i);
        if (level->DataSet() && ComponentOf(level->DataSet()) == dataSet)
            level->SetDataSet(nullptr);
    }
}

void TNuvLookupLevelCol::TakeItems(TNuvLookupLevelCol& other) {
    BeginUpdate();
    Clear();
    // Moving item 0 out of other shrinks it, so the loop takes the items in order and ends once
    // other is empty.
    while (other.Count() > 0) {
        auto* level = static_cast<TNuvLookupLevelItem*>(other.Items(0));
        // The dataset's removal must reach this collection's owner now.
        TDataSet* dataSet = level->DataSet();
        // The dataset is cleared while the item is still in other, so other's owner unregisters.
        // It is set again in this collection, so this owner registers.
        level->SetDataSet(nullptr);
        level->SetCollection(this);
        level->SetDataSet(dataSet);
    }
    EndUpdate();
}

void DefineLookupLevelsData(TFiler* filer, TNuvLookupLevelCol* levels) {
    filer->DefineProperty(
        "LookupLevelsData",
        [levels](TReader* reader) {
            // The temporary collection has the same owner, so its items register with the owner
            // that keeps them after TakeItems.
            TNuvLookupLevelCol read(levels->Owner());
            reader->ReadCollection(&read);
            levels->TakeItems(read);
        },
        [levels](TWriter* writer) { writer->WriteCollection(levels); }, levels->Count() > 0);
}

} // namespace nuv
