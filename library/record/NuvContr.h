#pragma once

// The record form: the generated one-record layout and the data-aware edit.
#include "library/record/NuvDBEdit.h"
#include "library/record/NuvRecordScrollBox.h"

namespace nuv {

void InitializeNuvContr();
// Nothing to free: the unit keeps no shared objects.
void FinalizeNuvContr();

} // namespace nuv
