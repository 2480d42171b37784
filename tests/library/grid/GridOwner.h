#pragma once

#include "library/grid/LookupsData.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupItem.h"
#include "platform/core/Component.h"

#include <QList>

namespace nuv::test {

// Stands in for the grid around its Lookups: gives the collection its item
// class, clears list sources that go away, and streams "LookupsData" from
// DefineProperties. Records the removals it is told of.
class GridOwner : public TComponent {
    Q_OBJECT
public:
    explicit GridOwner(TComponentCore* owner = nullptr,
                       const QMetaObject* itemClass = &TNuvLookupItem::staticMetaObject)
        : TComponent(owner), lookups(this, itemClass) {}
    // The removals of owned components reach Notification: the lookups must
    // still be whole then.
    ~GridOwner() override { NotifyDestroying(); }

    TNuvLookupItem* Add() { return static_cast<TNuvLookupItem*>(lookups.Add()); }

    void Notification(TComponentCore* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove) return;
        removed << component;
        lookups.SourceRemoved(component);
    }
    void DefineProperties(TFiler* filer) override {
        TComponent::DefineProperties(filer);
        DefineLookupsData(*filer, lookups);
    }

    TNuvLookupCol lookups;
    QList<TComponentCore*> removed;
};

// A grid's own item class, with a setting of its own.
class TaggedLookupItem : public TNuvLookupItem {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    Q_INVOKABLE explicit TaggedLookupItem(nuv::TCollection* collection)
        : TNuvLookupItem(collection) {}
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }

private:
    QString hint_;
};

} // namespace nuv::test
