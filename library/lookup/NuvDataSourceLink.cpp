#include "library/lookup/NuvDataSourceLink.h"

#include "library/lookup/NuvDBLookupCombo.h"

namespace nuv {

TNuvDataSourceLink::TNuvDataSourceLink(TNuvDBLookupCombo* combo)
    : TNuvCustomDataSourceLink(combo) {}

TNuvDBLookupCombo* TNuvDataSourceLink::Combo() const {
    return static_cast<TNuvDBLookupCombo*>(LookupControl());
}

void TNuvDataSourceLink::UpdateData() {
    // Text still in the combo's edit window is written first (the window
    // hands it over when it loses the focus).
    TNuvCustomDataSourceLink::UpdateData();
}

} // namespace nuv
