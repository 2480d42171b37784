/*
 * Registers the lookup unit's classes and installs its hooks: the lookup controls' hooks, the
 * dataset-open hook that prepares lookup fields, and a chained field-defaults routine.
 * FinalizeNuvLook removes them again and frees the shared popup menu.
 */
#include "library/lookup/NuvLook.h"

#include "library/core/NuvDB.h"
#include "library/core/NuvOther.h"
#include "library/lookup/LookupHooks.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "platform/core/ClassRegistry.h"
#include "platform/db/DataSet.h"

namespace nuv {

namespace {

// Runs on each dataset open; only TNuvLookField instances acting as lookups are prepared, and all
// other fields are skipped.
void prepareLookupFields(TDataSet* dataSet) {
    for (TField* field : dataSet->Fields()->List())
        if (auto* lookup = qobject_cast<TNuvLookField*>(field); lookup && lookup->Lookup())
            lookup->PrepareAfterOpen();
}

// A code;name lookup searches by name.
void lookupFieldDefaults(TField* field, qint32, qint32) {
    auto* lookup = qobject_cast<TNuvLookField*>(field);
    if (!lookup || !lookup->Lookup()) return;
    // The lists are built first so that ResultFieldCount is known; a single result field keeps
    // ListFieldIndex at its default of 0.
    lookup->BuildLookupFieldLists();
    if (lookup->ResultFieldCount() > 1) lookup->SetListFieldIndex(1);
}

} // namespace

void InitializeNuvLook() {
    RegisterClasses({&TNuvLookField::staticMetaObject, &TNuvDBText::staticMetaObject,
                     &TNuvCustomDBLookupCombo::staticMetaObject,
                     &TNuvDBLookupCombo::staticMetaObject, &TNuvPopupDataList::staticMetaObject,
                     &TPopupMenuNuvDBLookup::staticMetaObject});
    InstallLookupControlHooks();
    // Assigned outright, so it replaces any dataset-open hook set before; FinalizeNuvLook sets it
    // back to null.
    DataSetOpenHook = prepareLookupFields;
    ChainFieldDefaultsHook(lookupFieldDefaults);
}

void FinalizeNuvLook() {
    RemoveLookupControlHooks();
    FreeDBLookupPopupMenu();
    DataSetOpenHook = nullptr;
}

} // namespace nuv
