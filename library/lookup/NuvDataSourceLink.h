#pragma once

#include "platform/dbui/LookupControl.h"

namespace nuv {

class TNuvDBLookupCombo;

// The library's own kind of data link of lookup controls; adds nothing.
class TNuvCustomDataSourceLink : public TLookupDataSourceLink {
public:
    using TLookupDataSourceLink::TLookupDataSourceLink;
};

// The data link of TNuvDBLookupCombo: text still being typed into the
// combo's edit window reaches the record before the record is stored.
class TNuvDataSourceLink : public TNuvCustomDataSourceLink {
public:
    explicit TNuvDataSourceLink(TNuvDBLookupCombo* combo);
    TNuvDBLookupCombo* Combo() const;

protected:
    void UpdateData() override;
};

} // namespace nuv
