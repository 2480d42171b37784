#pragma once

// The lookup unit: lookup fields and the controls that show them.
namespace nuv {

// Fills the unit's entries of the hook table: the record form's lookup
// controls (LookupHooks.h), DataSetOpenHook, which prepares the lookup
// fields of every opened dataset, and the chained field-defaults routine.
// Called after the core units are initialised. Finalising frees the shared
// lookup menu.
void InitializeNuvLook();
void FinalizeNuvLook();

} // namespace nuv
