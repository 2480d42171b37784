#pragma once

// The lookup unit: lookup fields and the controls that show them.
namespace nuv {

// Fills the unit's entries of the hook table: DataSetOpenHook prepares the
// lookup fields of every opened dataset, and the field-defaults routine is
// chained in. Called after the core units are initialised.
void InitializeNuvLook();
void FinalizeNuvLook();

} // namespace nuv
