/*
 * Implements ordered, owning lists of items whose class is chosen at run time, plus copying of
 * properties between items. A TCollection creates items through CreateInvokable, and the item's
 * constructor joins the collection through SetCollection and insertItem. An item leaves through
 * removeItem, either from its destructor or when it moves to another collection. Each insert,
 * removal or move reaches Update only while no BeginUpdate is open. CollectionUpdate wraps Add,
 * Insert, Clear and Assign, so that each of them ends in a single Update(nullptr) from the
 * outermost EndUpdate.
 */
#include "platform/core/Collection.h"

#include "platform/core/Component.h"
#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StreamedProperty.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <array>

namespace nuv {

namespace {

constexpr const char* SNotAnItemClass = "%s is not a collection item class";
constexpr const char* SNoItemConstructor =
    "%s has no invokable constructor that takes a collection";
constexpr const char* SCannotAssign = "Cannot assign property %s of a %s to a %s";

// Opens an update when constructed and closes it when destroyed, so the closing notification is
// still sent when the guarded code throws.
class CollectionUpdate {
public:
    explicit CollectionUpdate(TCollection* collection) : collection_(collection) {
        collection_->BeginUpdate();
    }
    ~CollectionUpdate() { collection_->EndUpdate(); }
    CollectionUpdate(const CollectionUpdate&) = delete;
    CollectionUpdate& operator=(const CollectionUpdate&) = delete;

private:
    TCollection* collection_;
};

// Copies one published property between two objects that both have it.
void copyProperty(QObject* source, const QMetaProperty& from, QObject* dest,
                  const QMetaProperty& to) {
    // Three cases are tried in order. A non-component object is copied into the destination's own
    // sub-object. An object-pointer property receives the reference after a class check. Any other
    // value is converted to the destination's type. Every failure raises EConvertError.
    const QVariant value = from.read(source);
    auto fail = [&] {
        throw EConvertError(SCannotAssign, QString::fromLatin1(to.name()),
                            QString::fromLatin1(source->metaObject()->className()),
                            QString::fromLatin1(dest->metaObject()->className()));
    };
    QObject* object = ObjectValue(value);
    if (object && !ComponentOf(object)) {
        // An owned sub-object: copy into the destination's own one.
        TPersistentCore* sourcePart = PersistentOf(object);
        TPersistentCore* destPart = PersistentOf(ObjectValue(to.read(dest)));
        if (!sourcePart || !destPart) fail();
        destPart->Assign(sourcePart);
        return;
    }
    if (to.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        const QMetaObject* wanted = to.metaType().metaObject();
        if (object && wanted && !object->metaObject()->inherits(wanted)) fail();
        if (!to.write(dest, QVariant(to.metaType(), &object))) fail();
        return;
    }
    QVariant converted = value;
    if (converted.metaType() != to.metaType() && !converted.convert(to.metaType())) fail();
    if (!to.write(dest, converted)) fail();
}

} // namespace

// --- creation through invokable constructors --------------------------------

QObject* CreateInvokable(const QMetaObject* metaObject, TCollection* collection) {
    for (int c = 0; c < metaObject->constructorCount(); ++c) {
        const QMetaMethod constructor = metaObject->constructor(c);
        const int n = constructor.parameterCount();
        // More than ten parameters cannot be passed to newInstance, so such constructors are
        // skipped.
        if (n > 10) continue;
        const QList<QByteArray> names = constructor.parameterTypes();
        std::array<void*, 10> values{};
        std::array<QGenericArgument, 10> args{};
        bool usable = true;
        for (int i = 0; i < n && usable; ++i) {
            if (!names[i].endsWith('*')) {
                usable = false;
                break;
            }
            const QMetaObject* wanted = constructor.parameterMetaType(i).metaObject();
            // Only a parameter whose class derives from TCollection receives the collection, and
            // only when the given collection is of that class; every other pointer stays null.
            if (wanted && wanted->inherits(&TCollection::staticMetaObject)) {
                // QObject is the first base of every collection, so the
                // address is the same whatever class the parameter names.
                usable = collection && collection->metaObject()->inherits(wanted);
                values[i] = static_cast<QObject*>(collection);
            }
            args[i] = QGenericArgument(names[i].constData(), &values[i]);
        }
        // The first usable constructor is used; later ones are not tried even if newInstance
        // returns null.
        if (!usable) continue;
        return metaObject->newInstance(args[0], args[1], args[2], args[3], args[4], args[5],
                                       args[6], args[7], args[8], args[9]);
    }
    return nullptr;
}

// --- TCollectionItem --------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection) {
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection) {
    // Does nothing for the current collection. Otherwise the item leaves the old collection and
    // joins the new one at its end, where insertItem sets collection_ and gives the item a fresh
    // ID.
    if (collection == collection_) return;
    if (collection_) collection_->removeItem(this);
    if (collection) collection->insertItem(this);
}

int TCollectionItem::Index() const {
    return collection_ ? int(collection_->items_.indexOf(const_cast<TCollectionItem*>(this))) : -1;
}

void TCollectionItem::SetIndex(int index) {
    const int current = Index();
    // An item outside any collection ignores the call, and moving it to its current index reports
    // nothing.
    if (current < 0 || index == current) return;
    if (index < 0 || index >= collection_->Count()) throw EListError(SListIndexError, index);
    // QList::move shifts the items in between: moving index 0 to 2 in A B C gives B C A.
    collection_->items_.move(current, index);
    Changed(true);
}

QString TCollectionItem::DisplayName() const {
    return ClassName();
}

void TCollectionItem::Assign(TPersistentCore* source) {
    auto* item = dynamic_cast<TCollectionItem*>(source);
    if (!item) {
        TPersistent::Assign(source);
        return;
    }
    if (item == this) return;
    const QMetaObject* destClass = metaObject();
    const QMetaObject* sourceClass = item->metaObject();
    // Starting after QObject's properties skips objectName. Only writable, stored destination
    // properties are copied, and only when the source has a readable property of the same name.
    for (int i = QObject::staticMetaObject.propertyCount(); i < destClass->propertyCount(); ++i) {
        const QMetaProperty to = destClass->property(i);
        if (!to.isWritable() || !to.isStored()) continue;
        const int s = sourceClass->indexOfProperty(to.name());
        if (s < 0 || !sourceClass->property(s).isReadable()) continue;
        copyProperty(item, sourceClass->property(s), this, to);
    }
}

void TCollectionItem::Changed(bool allItems) {
    // Nothing is reported while an update is open; the outermost EndUpdate then reports the whole
    // collection.
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

// --- TCollection ------------------------------------------------------------

TCollection::TCollection(const QMetaObject* itemClass, TPersistentCore* owner)
    : itemClass_(itemClass), owner_(owner) {
    if (!itemClass || !itemClass->inherits(&TCollectionItem::staticMetaObject))
        throw EComponentError(SNotAnItemClass,
                              QString::fromLatin1(itemClass ? itemClass->className() : "nil"));
}

TCollection::~TCollection() {
    // Items leave quietly: nobody is interested in a collection going away.
    ++updateCount_;
    while (!items_.isEmpty())
        delete items_.last();
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError(SListIndexError, index);
    return items_[index];
}

TCollectionItem* TCollection::Add() {
    // One notification, after the item is fully constructed.
    CollectionUpdate update(this);
    QObject* object = CreateInvokable(itemClass_, this);
    auto* item = qobject_cast<TCollectionItem*>(object);
    if (!item) {
        delete object;
        throw EComponentError(SNoItemConstructor, QString::fromLatin1(itemClass_->className()));
    }
    // An item whose constructor did not join this collection is added to it here.
    if (item->collection_ != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index) {
    // Count() itself is an accepted index and inserts at the end. The item is appended by Add and
    // then moved to index, all inside one update.
    if (index < 0 || index > Count()) throw EListError(SListIndexError, index);
    CollectionUpdate update(this);
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    // The item's destructor removes it through SetCollection(nullptr), and that removal reports
    // the change.
    delete Items(index);
}

void TCollection::Clear() {
    if (items_.isEmpty()) return;
    CollectionUpdate update(this);
    // Items are deleted from the back. Each destructor removes its own item, so the loop ends once
    // the list is empty.
    while (!items_.isEmpty())
        delete items_.last();
}

// Linear search by ID. IDs count up from nextId_, and an item that moves to another collection
// receives a new ID there.
TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++updateCount_;
}

void TCollection::EndUpdate() {
    // An unmatched EndUpdate is ignored rather than driving the count below zero.
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Assign(TPersistentCore* source) {
    auto* collection = dynamic_cast<TCollection*>(source);
    if (!collection) {
        TPersistent::Assign(source);
        return;
    }
    if (collection == this) return;
    CollectionUpdate update(this);
    // Clear and every Add run inside this one update, so Update(nullptr) is called once, at the
    // end.
    Clear();
    for (TCollectionItem* item : collection->items_)
        Add()->Assign(item);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::insertItem(TCollectionItem* item) {
    items_.append(item);
    item->collection_ = this;
    item->id_ = nextId_++;
    Changed();
}

void TCollection::removeItem(TCollectionItem* item) {
    items_.removeOne(item);
    item->collection_ = nullptr;
    Changed();
}

} // namespace nuv
