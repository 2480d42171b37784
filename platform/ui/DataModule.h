#pragma once

#include "platform/core/Component.h"
#include "platform/core/Events.h"

namespace nuv {

// A container for the non-visual components of an application (datasets,
// data sources). The screen lists data modules in creation order. OnDestroy
// runs while the module and its components are still whole, and may be
// replaced at run time (the library takes it over to settle pending edits).
class TDataModule : public TComponent {
    Q_OBJECT
    Q_PROPERTY(nuv::TNotifyEvent OnCreate READ OnCreate WRITE SetOnCreate)
    Q_PROPERTY(nuv::TNotifyEvent OnDestroy READ OnDestroy WRITE SetOnDestroy)

public:
    explicit TDataModule(TComponentCore* owner = nullptr);
    ~TDataModule() override;

    TNotifyEvent OnCreate() const { return onCreate_; }
    void SetOnCreate(const TNotifyEvent& h) { onCreate_ = h; }
    TNotifyEvent OnDestroy() const { return onDestroy_; }
    void SetOnDestroy(const TNotifyEvent& h) { onDestroy_ = h; }

    // Raises OnCreate; the application calls it once the module is built.
    void DoCreate();

protected:
    void BeforeDestruction() override;

private:
    TNotifyEvent onCreate_, onDestroy_;
};

} // namespace nuv
