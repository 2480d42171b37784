/*
 * Implements component ownership, naming, notification links, loading state and teardown. An owner
 * keeps its components in a list and forwards every Notification down through them.
 * Free-notification links are recorded on both sides, so either end can tell the other when it
 * goes away. Teardown runs once, through NotifyDestroying: it marks the subtree as destroying,
 * notifies linked components, frees owned components from last to first, and then leaves the
 * owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"

namespace nuv {

namespace {

// The first character must be an ASCII letter or an underscore, and later characters may also be
// digits. "Edit1" passes; "1Edit", "Édit" and an empty name do not.
bool isIdentifier(const QString& name) {
    if (name.isEmpty()) return false;
    auto isAsciiLetter = [](QChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!isAsciiLetter(name[0])) return false;
    for (QChar c : name)
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

} // namespace

TComponentCore::TComponentCore(TComponentCore* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponentCore::~TComponentCore() {
    NotifyDestroying();
}

void TComponentCore::SetName(const QString& name) {
    if (name == name_) return;
    // An empty name is always accepted. Any other name must be an identifier and must be unique,
    // ignoring case, among the owner's components.
    if (!name.isEmpty() && !isIdentifier(name)) throw EComponentError(SInvalidName, name);
    if (owner_ && !name.isEmpty()) {
        TComponentCore* other = owner_->FindComponent(name);
        if (other && other != this) throw EComponentError(SDuplicateName, name);
    }
    name_ = name;
}

void TComponentCore::SetDesigning(bool designing) {
    state_.setFlag(csDesigning, designing);
    for (TComponentCore* c : components_)
        c->SetDesigning(designing);
}

int TComponentCore::ComponentIndex() const {
    return owner_ ? int(owner_->components_.indexOf(const_cast<TComponentCore*>(this))) : -1;
}

TComponentCore* TComponentCore::FindComponent(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    for (TComponentCore* c : components_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponentCore::InsertComponent(TComponentCore* component) {
    if (!component || component->owner_ == this) return;
    // A named component that clashes with one already owned is refused before it leaves its old
    // owner.
    if (!component->name_.isEmpty() && FindComponent(component->name_))
        throw EComponentError(SDuplicateName, component->name_);
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.append(component);
    component->owner_ = this;
    if (IsDesigning()) component->SetDesigning(true);
    // The opInsert goes to this owner's Notification, which passes it on to every owned component,
    // the new one included.
    Notification(component, opInsert);
}

void TComponentCore::RemoveComponent(TComponentCore* component) {
    if (!component || component->owner_ != this) return;
    Notification(component, opRemove);
    components_.removeOne(component);
    component->owner_ = nullptr;
}

void TComponentCore::FreeNotification(TComponentCore* component) {
    if (!component || component == this) return;
    if (!freeNotifies_.contains(component)) freeNotifies_.append(component);
    if (!component->freeNotifies_.contains(this)) component->freeNotifies_.append(this);
}

void TComponentCore::RemoveFreeNotification(TComponentCore* component) {
    if (!component) return;
    freeNotifies_.removeAll(component);
    component->freeNotifies_.removeAll(this);
}

void TComponentCore::Notification(TComponentCore* component, TOperation operation) {
    // Removing a component also drops any free-notification link to it.
    if (operation == opRemove && component) RemoveFreeNotification(component);
    // Copy: a handler may free components of this owner.
    const QList<TComponentCore*> owned = components_;
    for (TComponentCore* c : owned)
        if (components_.contains(c)) c->Notification(component, operation);
}

void TComponentCore::BeginLoading() {
    state_ |= csLoading;
    for (TComponentCore* c : components_)
        c->BeginLoading();
}

void TComponentCore::EndLoading() {
    const QList<TComponentCore*> owned = components_;
    for (TComponentCore* c : owned)
        c->EndLoading();
    // Children finish first. Loaded runs only if BeginLoading set the flag, and Loaded clears it.
    if (IsLoading()) Loaded();
}

void TComponentCore::ReadState(TReader* reader) {
    reader->ReadProperties(this);
}

void TComponentCore::Loaded() {
    state_ &= ~TComponentState(csLoading);
}

void TComponentCore::GetChildren(const TGetChildProc& proc, TComponentCore* root) {
    // Only the root lists children; on any other component this does nothing.
    if (this != root) return;
    const QList<TComponentCore*> owned = components_;
    for (TComponentCore* c : owned) {
        // A parent in the tree writes the component inside itself.
        TComponentCore* parent = c->GetParentComponent();
        if (!parent || (parent != root && parent->owner_ != root)) proc(c);
    }
}

void TComponentCore::SetParentComponent(TComponentCore* parent) {
    // Only the owner, or null, is accepted as parent component; anything else raises EReadError.
    if (parent && parent != owner_)
        throw EReadError(SInvalidParentComponent, ClassName(), parent->ClassName());
}

void TComponentCore::Destroying() {
    if (IsDestroying()) return;
    state_ |= csDestroying;
    for (TComponentCore* c : components_)
        c->Destroying();
}

void TComponentCore::DestroyComponents() {
    while (!components_.isEmpty()) {
        TComponentCore* last = components_.takeLast();
        // owner_ is cleared first, so the RemoveComponent call inside Free does nothing and no
        // opRemove reaches this owner.
        last->owner_ = nullptr;
        last->Free();
    }
}

void TComponentCore::NotifyDestroying() {
    // notified_ turns every later call, from Free or from the destructors, into nothing.
    if (notified_) return;
    notified_ = true;
    BeforeDestruction();
    Destroying();
    while (!freeNotifies_.isEmpty()) {
        // Each link is dropped on both sides before the other component is told, so each pass
        // shortens the list.
        TComponentCore* other = freeNotifies_.takeLast();
        other->freeNotifies_.removeAll(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponentCore::Free() {
    NotifyDestroying();
    delete this;
}

TComponent::TComponent(TComponentCore* owner) : TComponentCore(owner) {}

TComponent::~TComponent() {
    // Runs here as well, so that when the object is destroyed without Free, the notifications
    // happen while it is still a TComponent. The base destructor's call then does nothing.
    NotifyDestroying();
}

void TComponent::SetName(const QString& name) {
    TComponentCore::SetName(name);
    // objectName is updated only after the base class has accepted the name.
    setObjectName(name);
}

} // namespace nuv
