#pragma once

// The list field and the combo that edits it.
#include "library/list/NuvCustomDBCombo.h"
#include "library/list/NuvDBCombo.h"
#include "library/list/NuvListField.h"

namespace nuv {

// Installs the unit's hooks: the record form's editors for list fields
// (PlainIntegerEditHook: a plain combo box; DBIntegerEditHook: a
// TNuvDBCombo with the shared field-controls menu; nothing for other
// fields) and, chained behind the entry found, FieldDefaultsHook, which
// makes a stored list field as wide as its longest line + 3.
void InitializeNuvList();
void FinalizeNuvList();

} // namespace nuv
