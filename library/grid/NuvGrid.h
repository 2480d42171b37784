#pragma once

// The library's data grid and its lookup definitions.
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupItem.h"

namespace nuv {

// Registers the grid's classes for form files.
void InitializeNuvGrid();

} // namespace nuv
