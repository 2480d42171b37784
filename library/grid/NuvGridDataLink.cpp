#include "library/grid/NuvGridDataLink.h"

#include "library/grid/NuvDbGrid.h"

namespace nuv {

TNuvGridDataLink::TNuvGridDataLink(TNuvDbGrid* grid) : TGridDataLink(grid) {}

TNuvDbGrid* TNuvGridDataLink::NuvGrid() const {
    return static_cast<TNuvDbGrid*>(Grid());
}

void TNuvGridDataLink::ActiveChanged() {
    // A closed dataset takes the editors' fields with it: they all go,
    // focused or not.
    NuvGrid()->HideInplaceEditors(!Active());
    TGridDataLink::ActiveChanged();
}

void TNuvGridDataLink::DataSetChanged() {
    NuvGrid()->HideInplaceEditors();
    TGridDataLink::DataSetChanged();
}

void TNuvGridDataLink::DataSetScrolled(int distance) {
    NuvGrid()->HideInplaceEditors();
    TGridDataLink::DataSetScrolled(distance);
}

void TNuvGridDataLink::CheckBrowseMode() {
    // Before the record is left, stored or given up: what was typed into
    // an editor belongs to this record.
    NuvGrid()->WritePendingEditorInput();
    TGridDataLink::CheckBrowseMode();
}

void TNuvGridDataLink::UpdateData() {
    NuvGrid()->WritePendingEditorInput();
    TGridDataLink::UpdateData();
}

} // namespace nuv
