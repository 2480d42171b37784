#include "library/lookup/NuvDataSourceLink.h"

#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvLookupEdit.h"

namespace nuv {

TNuvDataSourceLink::TNuvDataSourceLink(TNuvDBLookupCombo* combo)
    : TNuvCustomDataSourceLink(combo) {}

TNuvDBLookupCombo* TNuvDataSourceLink::Combo() const {
    return static_cast<TNuvDBLookupCombo*>(LookupControl());
}

void TNuvDataSourceLink::UpdateData() {
    // Text still in the combo's edit window is written first. Its window
    // may be closing and no longer active, so the focus is asked of the
    // window rather than of the application.
    TNuvLookupEdit* edit = Combo() ? Combo()->EditWindow() : nullptr;
    if (edit && edit->Active() && edit->window()->focusWidget() == edit->KeyTarget())
        edit->ReturnToOwner();
    TNuvCustomDataSourceLink::UpdateData();
}

} // namespace nuv
