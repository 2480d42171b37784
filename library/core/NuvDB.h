#pragma once

#include <functional>

namespace nuv {

class TDataSet;

// Called by the library's datasets in their open step, after the inherited
// one; the lookup unit prepares lookup fields here. Empty at start.
using TDataSetOpenHook = std::function<void(TDataSet* DataSet)>;
extern TDataSetOpenHook DataSetOpenHook;

// Set to false by the caller of an edit-data handler just before the call; a
// handler sets it to true to have its chosen value taken over.
extern bool ValueReturned;

// ValueReturned := false; DataSetOpenHook emptied.
void InitializeNuvDB();
// Frees the application object (NuvApp) and empties DataSetOpenHook.
void FinalizeNuvDB();

} // namespace nuv
