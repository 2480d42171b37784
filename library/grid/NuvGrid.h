#pragma once

// The library's data grid and its lookup definitions.
#include "library/grid/GridAutoSize.h"
#include "library/grid/GridPopupMenus.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupItem.h"
#include "library/grid/PopupMenuNuvDBGrid.h"

namespace nuv {

// Registers the grid's classes for form files.
void InitializeNuvGrid();
// Frees the grid's shared menus.
void FinalizeNuvGrid();

class TDBGrid;

// Prints the grid's dataset as a table in the grid's columns, after the
// print setup dialog (nothing when it is cancelled, or when the dataset is
// closed or empty): the column titles, a dashed rule, one line per record
// and the total row. PrintGridHook, when assigned, does the work instead.
// Errors are reported as "Error printing table"; the dataset's position and
// its controls are restored in every case.
void PrintGridTable(TNuvDbGrid* Grid);
// Prints the current record's visible fields as label ">" value lines, the
// same way (PrintGridRecordHook; "Error printing record").
void PrintGridRecord(TDBGrid* Grid);

} // namespace nuv
