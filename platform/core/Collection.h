#pragma once

#include "platform/core/Persistent.h"

#include <QList>
#include <QMetaObject>
#include <QString>

namespace nuv {

class TCollection;

// One item of a TCollection. Item classes declare
//     Q_INVOKABLE explicit TMyItem(nuv::TCollection* collection);
// so that the collection (and the stream reader) can create them; the
// constructor passes the collection on to this base, which adds the item.
// Published properties of an item are its streamed state.
class TCollectionItem : public TPersistent {
    Q_OBJECT
public:
    // A null collection makes a free-standing item.
    Q_INVOKABLE explicit TCollectionItem(TCollection* collection);
    // Leaves the collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    // Moves the item to the end of another collection (or out of any).
    void SetCollection(TCollection* collection);
    // Position in the collection, -1 without one.
    int Index() const;
    // Moves the item within its collection; raises EListError when index is
    // out of range.
    void SetIndex(int index);
    // Unique within the collection for its lifetime, never reused.
    int ID() const { return id_; }
    // Text that names the item in lists; the class name by default.
    virtual QString DisplayName() const;

    // From another collection item: copies the published properties the two
    // classes share (owned sub-objects through their own Assign, component
    // references as references). Anything else raises EConvertError.
    void Assign(TPersistentCore* source) override;

protected:
    // Tells the collection that this item (or, with allItems, the whole
    // collection) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

// An ordered list of items of one class, which it owns and frees.
// Update(item) is called after every change while no BeginUpdate is open:
// with the changed item, or with nullptr when items were added, removed,
// moved, or several changed; the outermost EndUpdate calls Update(nullptr).
class TCollection : public TPersistent {
    Q_OBJECT
public:
    // itemClass must derive from TCollectionItem, else EComponentError.
    explicit TCollection(const QMetaObject* itemClass, TPersistentCore* owner = nullptr);
    ~TCollection() override;

    const QMetaObject* ItemClass() const { return itemClass_; }
    // The object that holds the collection, for naming; may be null.
    TPersistentCore* Owner() const { return owner_; }

    int Count() const { return int(items_.size()); }
    // Raises EListError "List index out of bounds (%d)" out of range.
    TCollectionItem* Items(int index) const;
    // Creates an item of ItemClass at the end through its invokable
    // constructor; raises EComponentError when the class has none that takes
    // this collection.
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // From another collection: replaces the items with copies of its items
    // (each through the new item's Assign). Anything else raises
    // EConvertError.
    void Assign(TPersistentCore* source) override;

protected:
    virtual void Update(TCollectionItem* item);
    void Changed();

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem* item);
    void removeItem(TCollectionItem* item);

    const QMetaObject* itemClass_;
    TPersistentCore* owner_;
    QList<TCollectionItem*> items_;
    int updateCount_ = 0;
    int nextId_ = 0;
};

// Creates an object of class through a Q_INVOKABLE constructor whose
// parameters are all pointers: a parameter that accepts collection gets it,
// every other one null. Returns nullptr when there is no such constructor or
// a constructor wants a collection and none is given.
QObject* CreateInvokable(const QMetaObject* metaObject, TCollection* collection = nullptr);

} // namespace nuv
