#pragma once

// The print setup dialog and its shared instance.
#include "library/print/NuvDialPrint.h"

namespace nuv {

// The program's dialog, made without owner on first use.
TDialPrint* GetDialPrint();

// Nothing is made before first use.
void InitializeDiPrint();
// Frees the shared dialog.
void FinalizeDiPrint();

} // namespace nuv
