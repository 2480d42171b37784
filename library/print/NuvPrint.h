#pragma once

// The print engine, its settings, and the routines that turn records into
// text lines.
#include "library/print/NuvPrintFields.h"
#include "library/print/NuvPrintSet.h"
#include "library/print/NuvPrinter.h"

namespace nuv {

// The program's engine and settings, made without owner on first use.
TNuvPrinter* GetNuvPrinter();
TNuvPrintSet* GetNuvPrintSet();

// Nothing is made before first use.
void InitializeNuvPrint();
// Frees the shared settings, then the engine (ending a running document).
void FinalizeNuvPrint();

} // namespace nuv
