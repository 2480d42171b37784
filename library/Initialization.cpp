#include "library/Initialization.h"

#include "library/core/NuvDB.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvDBFun.h"
#include "library/list/NuvList.h"
#include "library/popup/NuvPopup.h"

namespace nuv {

void InitializeNuvLibrary() {
    InitializeNuvOther();
    // NuvDBFun: the shared query is made on first use.
    InitializeNuvDB();
    // NuvTable keeps no unit state.
    InitializeNuvPopup();
    // Record form: not built yet.
    // Lookup: not built yet.
    InitializeNuvList();
    // Printing: not built yet.
    // Grid: not built yet.
}

void FinalizeNuvLibrary() {
    // Grid, printing: not built yet.
    FinalizeNuvList();
    // Lookup, record form: not built yet.
    FinalizeNuvPopup();
    FinalizeNuvDB();
    FinalizeNuvDBFun();
    FinalizeNuvOther();
}

} // namespace nuv
