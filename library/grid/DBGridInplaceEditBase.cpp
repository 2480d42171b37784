/*
 * Gives the grid's in-place editor typed access to its grid, and DropDown and CloseUp bodies that
 * do nothing here.
 */
#include "library/grid/DBGridInplaceEditBase.h"

#include "platform/dbui/DBGrid.h"

namespace nuv {

TDBGridInplaceEditBase::TDBGridInplaceEditBase(TDBGrid* grid) : TInplaceEdit(grid) {}

// The cast holds because the constructor only accepts a TDBGrid.
TDBGrid* TDBGridInplaceEditBase::DBGrid() const { return static_cast<TDBGrid*>(Grid()); }

void TDBGridInplaceEditBase::DropDown() {}

void TDBGridInplaceEditBase::CloseUp(bool) {}

void TDBGridInplaceEditBase::UpdateContents() { TInplaceEdit::UpdateContents(); }

} // namespace nuv
