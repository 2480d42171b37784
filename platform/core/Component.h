#pragma once

#include "platform/core/Persistent.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace nuv {

enum TComponentStateFlag {
    csLoading = 0x01,
    csReading = 0x02,
    csWriting = 0x04,
    csDestroying = 0x08,
    csDesigning = 0x10,
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

enum TOperation { opInsert, opRemove };

class TComponentCore;
class TReader;

using TGetChildProc = std::function<void(TComponentCore* child)>;

// The component model shared by non-visual components (TComponent, a
// QObject) and controls (a QWidget): an Owner that frees what it owns,
// independent of any visual parent; Name and Tag; component state; free
// notification; Loaded after reading.
//
// Lifetime: Free() (or the owner's destruction) tells every interested
// component about the removal while the object is still whole, then frees
// the owned components, last created first, then deletes the object. A plain
// delete does the same from this base's destructor, when the derived parts
// are already gone; classes whose removal others inspect call
// NotifyDestroying() at the start of their own destructor.
class TComponentCore : public TPersistentCore {
public:
    explicit TComponentCore(TComponentCore* owner);
    ~TComponentCore() override;
    TComponentCore(const TComponentCore&) = delete;
    TComponentCore& operator=(const TComponentCore&) = delete;

    TComponentCore* Owner() const { return owner_; }

    const QString& Name() const { return name_; }
    // Raises EComponentError when the name is not an identifier or another
    // component of the same owner has it (case-insensitively); the old name
    // stays.
    virtual void SetName(const QString& name);

    std::int32_t Tag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return state_.testFlag(csLoading); }
    bool IsDesigning() const { return state_.testFlag(csDesigning); }
    bool IsDestroying() const { return state_.testFlag(csDestroying); }
    // Design mode for this component and everything it owns.
    void SetDesigning(bool designing);

    int ComponentCount() const { return int(components_.size()); }
    TComponentCore* Components(int index) const { return components_.at(index); }
    // Position in the owner's list, -1 without owner.
    int ComponentIndex() const;
    // Owned component with this name (case-insensitive), or nullptr.
    TComponentCore* FindComponent(const QString& name) const;

    void InsertComponent(TComponentCore* component);
    void RemoveComponent(TComponentCore* component);

    // Asks to be told (through Notification(this, opRemove)) when
    // component is removed; the request is mutual.
    void FreeNotification(TComponentCore* component);
    void RemoveFreeNotification(TComponentCore* component);

    // Told about components inserted into or removed from this component's
    // owner family and about removals asked for with FreeNotification. The
    // base forgets a removed component's free notification and passes the
    // notification on to every owned component; overrides call it.
    virtual void Notification(TComponentCore* component, TOperation operation);

    // Marks this component and what it owns as being loaded.
    void BeginLoading();
    // Marks only this component: a root a component tree is read into,
    // whose components made before the read are not read.
    void BeginLoadingSelf() { state_ |= csLoading; }
    // Ends loading of this component and what it owns, calling Loaded on
    // each, owned components first.
    void EndLoading();
    // Reads this component's properties from reader up to the end-of-list
    // marker, which it leaves for the caller. Classes that derive state from
    // what was read override it and call the base first.
    virtual void ReadState(TReader* reader);
    // Called once all properties have been read; the base clears csLoading.
    virtual void Loaded();

    // Component trees (TWriter::WriteRootComponent): calls proc for each
    // component written inside this one in a tree whose root is root, in
    // order. The root gives the components it owns whose parent component
    // is outside the tree; classes whose components hold others (a dataset
    // its fields, a control its child controls) add those root owns.
    virtual void GetChildren(const TGetChildProc& proc, TComponentCore* root);
    // The component this one is written inside, or nullptr.
    virtual TComponentCore* GetParentComponent() const { return nullptr; }
    // Puts this component inside parent, as a tree read it. The base takes
    // only its owner (the root of the tree); classes that have a parent take
    // their kind of parent too. Anything else raises EReadError.
    virtual void SetParentComponent(TComponentCore* parent);
    // Runs first when the component is freed, while it and everything it
    // owns are still whole (a form's or data module's OnDestroy).
    virtual void BeforeDestruction() {}

    // Marks this component and what it owns as being destroyed.
    void Destroying();
    // Frees every owned component, last created first.
    void DestroyComponents();
    // Sends the removal notifications and frees the owned components while
    // the object is still whole. Safe to call more than once.
    void NotifyDestroying();
    // NotifyDestroying(), then deletes the object.
    void Free();

    // Typed view of the QObject side.
    template <typename T> T* As() { return qobject_cast<T*>(AsObject()); }

private:
    TComponentCore* owner_ = nullptr;
    QString name_;
    std::int32_t tag_ = 0;
    TComponentState state_;
    QList<TComponentCore*> components_;
    QList<TComponentCore*> freeNotifies_;
    bool notified_ = false;
};

// The component side of any QObject, or nullptr when it is not a component.
inline TComponentCore* ComponentOf(QObject* object) {
    return dynamic_cast<TComponentCore*>(object);
}

// Frees a component the way its owner would; null is ignored.
inline void FreeAndNil(auto*& component) {
    auto* c = component;
    component = nullptr;
    if (c) c->Free();
}

// A non-visual component.
class TComponent : public QObject, public TComponentCore {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 Tag READ Tag WRITE SetTag)
public:
    explicit TComponent(TComponentCore* owner = nullptr);
    ~TComponent() override;
    QObject* AsObject() override { return this; }
    void SetName(const QString& name) override;
};

} // namespace nuv
