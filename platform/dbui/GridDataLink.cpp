/*
 * Forwards each dataset notification to its TDBGrid and keeps two pieces of state: modified_, the
 * pending-edit flag, cleared on active, data, scroll and layout changes; and lastActive_, the
 * active record after the last notification.
 */
#include "platform/dbui/GridDataLink.h"

#include "platform/dbui/DBGrid.h"

namespace nuv {

TGridDataLink::TGridDataLink(TDBGrid* grid) : grid_(grid) {}

TGridDataLink::~TGridDataLink() = default;

void TGridDataLink::Reset() {
    if (!modified_) return;
    modified_ = false;
    // The grid's record-change handler gets a null field here.
    grid_->LinkRecordChanged(nullptr);
}

void TGridDataLink::ActiveChanged() {
    modified_ = false;
    NoteActiveRecord();
    grid_->LinkActiveChanged();
}

void TGridDataLink::DataSetChanged() {
    modified_ = false;
    NoteActiveRecord();
    grid_->LinkDataChanged();
}

// The current record moved by the shift of the link's rows plus its move
// among them.
void TGridDataLink::DataSetScrolled(int distance) {
    modified_ = false;
    // Example: distance 2 with ActiveRecord 5 and lastActive_ 3 gives moved 4.
    const int moved = distance + ActiveRecord() - lastActive_;
    NoteActiveRecord();
    grid_->LinkScrolled(moved);
}

void TGridDataLink::EditingChanged() {
    grid_->LinkEditingChanged();
}

void TGridDataLink::FocusControl(TField** field) {
    grid_->FocusField(field);
}

void TGridDataLink::LayoutChanged() {
    modified_ = false;
    NoteActiveRecord();
    grid_->LinkLayoutChanged();
}

void TGridDataLink::RecordChanged(TField* field) {
    grid_->LinkRecordChanged(field);
}

void TGridDataLink::UpdateData() {
    grid_->UpdateData();
}

} // namespace nuv
