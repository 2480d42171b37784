#pragma once

#include "platform/dbui/GridDataLink.h"

namespace nuv {

class TNuvDbGrid;

// The library grid's data link: the grid's own in-place editors are hidden
// before the grid hears that its dataset opened or closed, changed or
// moved, and a text still in the lookup code edit is written before the
// record is stored.
class TNuvGridDataLink : public TGridDataLink {
public:
    explicit TNuvGridDataLink(TNuvDbGrid* grid);

    TNuvDbGrid* NuvGrid() const;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void CheckBrowseMode() override;
    void UpdateData() override;
};

} // namespace nuv
