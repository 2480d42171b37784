/*
 * Defines the edit-data flag and the open hook; finalisation frees the application object before
 * emptying the hook.
 */
#include "library/core/NuvDB.h"

#include "library/core/NuvApp.h"

namespace nuv {

TDataSetOpenHook DataSetOpenHook;
bool ValueReturned = false;

void InitializeNuvDB() {
    ValueReturned = false;
    DataSetOpenHook = nullptr;
}

void FinalizeNuvDB() {
    FreeNuvApp();
    DataSetOpenHook = nullptr;
}

} // namespace nuv
