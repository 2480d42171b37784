#pragma once

#include "platform/db/DataLink.h"

namespace nuv {

class TDBGrid;

// The data grid's link to its data source. Its rows are the grid's visible
// record rows (the grid sets BufferCount), and each notification of the
// dataset is handed to the grid. A grid that needs a link of its own
// derives from this class and installs it with TDBGrid::SetDataLink.
class TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TDBGrid* grid);
    ~TGridDataLink() override;

    TDBGrid* Grid() const { return grid_; }

    // The grid's editor holds a text not yet written into the field.
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    // The pending edit was written.
    void ClearModified() { modified_ = false; }
    // Drops the pending edit.
    void Reset();
    // The link's rows moved without the current record moving (the grid
    // changed BufferCount): the next scroll counts from here.
    void NoteActiveRecord() { lastActive_ = ActiveRecord(); }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void EditingChanged() override;
    void FocusControl(TField** field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    // Writes the editor's text into the selected field when it was changed.
    void UpdateData() override;

private:
    TDBGrid* grid_;
    bool modified_ = false;
    int lastActive_ = 0; // ActiveRecord() after the last notification
};

} // namespace nuv
