/*
 * Tells its owner when a watched application object is being freed. Watch registers for the
 * application's free notification. Notification reacts to the removal of that application by
 * clearing watched_ and then calling OnEnd.
 */
#include "library/core/ApplicationEndWatch.h"

#include "platform/ui/Application.h"

namespace nuv {

TApplicationEndWatch::~TApplicationEndWatch() {
    NotifyDestroying();
}

void TApplicationEndWatch::Watch(TApplication* application) {
    // Watching the same object again does nothing. Any earlier registration is removed first, so
    // only one object is ever watched.
    if (application == watched_) return;
    if (watched_) watched_->RemoveFreeNotification(this);
    watched_ = application;
    if (watched_) watched_->FreeNotification(this);
}

void TApplicationEndWatch::Notification(TComponentCore* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove || !watched_ || component != static_cast<TComponentCore*>(watched_))
        return;
    // watched_ is cleared first, so a Watch call made inside OnEnd does not unregister from the
    // departing object.
    watched_ = nullptr;
    if (OnEnd) OnEnd();
}

} // namespace nuv
