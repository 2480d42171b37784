/*
 * Registers the classes that form and data module files can name, then starts the library's units
 * in a fixed order. FinalizeNuvLibrary stops them in exactly the reverse order. NuvDBFun has only
 * a finaliser, which runs between those of NuvDB and NuvOther.
 */
#include "library/Initialization.h"

#include "library/core/NuvDB.h"
#include "library/core/NuvDMInfo.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvDBFun.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvGrid.h"
#include "library/list/NuvList.h"
#include "library/lookup/NuvLook.h"
#include "library/popup/NuvPopup.h"
#include "library/print/DiPrint.h"
#include "library/print/NuvPrint.h"
#include "library/record/NuvContr.h"
#include "platform/classes/PlatformClasses.h"
#include "platform/core/ClassRegistry.h"

namespace nuv {

void InitializeNuvLibrary() {
    // Form and data module files name the platform's classes and ours.
    RegisterPlatformClasses();
    // The library's own dataset classes are registered after the platform's, before any unit
    // starts.
    RegisterClasses({&TNuvDMInfo::staticMetaObject, &TNuvTable::staticMetaObject,
                     &TNuvQuery::staticMetaObject});
    InitializeNuvOther();
    // NuvDBFun: the shared query is made on first use.
    InitializeNuvDB();
    InitializeNuvPopup();
    InitializeNuvContr();
    InitializeNuvLook();
    InitializeNuvList();
    InitializeNuvPrint();
    InitializeDiPrint();
    InitializeNuvGrid();
}

void FinalizeNuvLibrary() {
    FinalizeNuvGrid();
    FinalizeDiPrint();
    FinalizeNuvPrint();
    FinalizeNuvList();
    FinalizeNuvLook();
    FinalizeNuvContr();
    FinalizeNuvPopup();
    FinalizeNuvDB();
    // NuvDBFun is finalised after NuvDB, and no matching initialiser is called above.
    FinalizeNuvDBFun();
    FinalizeNuvOther();
}

} // namespace nuv
