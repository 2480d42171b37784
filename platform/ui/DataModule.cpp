/*
 * Registers a data module with the screen when it is built, raises OnCreate and OnDestroy, and
 * drops it from the screen's list after OnDestroy has run.
 */
#include "platform/ui/DataModule.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace nuv {

TDataModule::TDataModule(TComponentCore* owner) : TComponent(owner) {
    Screen()->AddDataModule(this);
}

TDataModule::~TDataModule() {
    NotifyDestroying();
}

void TDataModule::DoCreate() {
    RunLifetimeHandler(onCreate_, this);
}

void TDataModule::BeforeDestruction() {
    RunLifetimeHandler(onDestroy_, this);
    Screen()->RemoveDataModule(this);
}

} // namespace nuv
