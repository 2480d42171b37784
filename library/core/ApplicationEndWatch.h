#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace nuv {

class TApplication;

// Calls OnEnd when the watched application object starts going away: before
// it frees its forms and data modules, so they and their controls are still
// whole.
class TApplicationEndWatch : public TComponent {
public:
    TApplicationEndWatch() = default;
    ~TApplicationEndWatch() override;

    std::function<void()> OnEnd;
    // Watches application instead of the one watched before (none for nullptr).
    void Watch(TApplication* application);

protected:
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    TApplication* watched_ = nullptr;
};

} // namespace nuv
