#pragma once

namespace nuv {

class TDBGrid;

// Runs the dual list dialog on the grid's dataset: visible fields on the
// left, invisible ones on the right, technical fields (Tag ending in 8)
// and blob fields left out. After OK the fields take the visibility and
// order of the lists, the hidden ones after the visible ones; Cancel
// changes nothing. A value the grid's editors still hold is written into
// the record first, which stays in edit state; when the record refuses it
// the error is raised and no dialog is shown. True after OK.
bool EditFieldsVisibility(TDBGrid* grid);

} // namespace nuv
