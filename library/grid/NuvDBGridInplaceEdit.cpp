/*
 * After the base class prepares the editor for a cell, the grid's ChooseEditor is called with this
 * editor. NuvGrid casts Grid() to the library grid.
 */
#include "library/grid/NuvDBGridInplaceEdit.h"

#include "library/grid/NuvDbGrid.h"

namespace nuv {

TNuvDBGridInplaceEdit::TNuvDBGridInplaceEdit(TNuvDbGrid* grid) : TDBGridInplaceEditBase(grid) {}

TNuvDbGrid* TNuvDBGridInplaceEdit::NuvGrid() const {
    return static_cast<TNuvDbGrid*>(Grid());
}

void TNuvDBGridInplaceEdit::UpdateContents() {
    TDBGridInplaceEditBase::UpdateContents();
    NuvGrid()->ChooseEditor(this);
}

} // namespace nuv
