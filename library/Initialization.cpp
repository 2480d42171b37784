#include "library/Initialization.h"

#include "library/core/NuvDB.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvDBFun.h"
#include "library/lookup/NuvLook.h"
#include "library/popup/NuvPopup.h"

namespace nuv {

void InitializeNuvLibrary() {
    InitializeNuvOther();
    // NuvDBFun: the shared query is made on first use.
    InitializeNuvDB();
    // NuvTable keeps no unit state.
    InitializeNuvPopup();
    // Record form: not built yet.
    InitializeNuvLook();
    // List field: not built yet.
    // Printing: not built yet.
    // Grid: not built yet.
}

void FinalizeNuvLibrary() {
    // Grid, printing, list field, record form: not built yet.
    FinalizeNuvLook();
    FinalizeNuvPopup();
    FinalizeNuvDB();
    FinalizeNuvDBFun();
    FinalizeNuvOther();
}

} // namespace nuv
