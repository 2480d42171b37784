#pragma once

#include "platform/db/DataSet.h"

namespace nuv {

// A dataset's controls disabled for a scope and enabled again however the
// scope is left, so linked controls hear of the whole operation once.
class ControlsDisabled {
public:
    explicit ControlsDisabled(TDataSet* dataSet) : dataSet_(dataSet) {
        dataSet_->DisableControls();
    }
    ~ControlsDisabled() { dataSet_->EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    TDataSet* dataSet_;
};

} // namespace nuv
