#pragma once

#include "platform/ui/InplaceEdit.h"

namespace nuv {

class TDBGrid;

// The library grid's text editor: the platform's in-place edit with, by
// the selected column, a button at its right edge and a list dropped down
// under it. Exists so that the grid's editor can be subclassed.
class TDBGridInplaceEditBase : public TInplaceEdit {
    Q_OBJECT

public:
    enum TEditStyle { esSimple, esEllipsis, esPickList, esDataList };

    explicit TDBGridInplaceEditBase(TDBGrid* grid);

    TDBGrid* DBGrid() const;
    TEditStyle EditStyle() const { return editStyle_; }
    bool ListVisible() const { return listVisible_; }

    // Shows the active list under the editor.
    virtual void DropDown();
    // Hides the list and, when accept, writes the chosen value.
    virtual void CloseUp(bool accept);
    // Chooses the style for the selected column, then loads the cell.
    void UpdateContents() override;

protected:
    TEditStyle editStyle_ = esSimple;
    bool listVisible_ = false;
};

} // namespace nuv
