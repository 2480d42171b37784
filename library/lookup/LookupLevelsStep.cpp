/*
 * Switches the combo's list between an upper level's dataset and the bottom list. On its first
 * call, EnterLevel saves the bottom list's list field and key field, and its list source when no
 * lookup field supplies settings. It then points the list at the level chosen by levelIndex_.
 * LeaveLevels detaches the level dataset and restores what was saved. It then binds the saved data
 * source again or puts back keyAtDropDown_. bottomSaved_ and unbound_ mark which restorations are
 * still pending.
 */
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace nuv {

void TNuvCustomDBLookupCombo::EnterLevel(bool first) {
    TNuvLookupLevelItem* level = UpperLevel();
    // A missing level, or a level without a dataset, raises EDatabaseError naming the combo.
    if (!level || !level->DataSet()) throw EDatabaseError(SLookupInfoError, Name());
    if (first) {
        savedListField_ = ListField();
        savedKeyField_ = KeyField();
        if (!settingsField_) savedListSource_ = ListSource();
        bottomSaved_ = true;
    }
    TDataSet* dataSet = level->DataSet();
    if (!dataSet->Active()) dataSet->Open();
    // The columns are built once, when the list link meets the level's
    // dataset.
    ListLink()->SetDataSource(nullptr);
    SetListField(level->ResultFields());
    SetKeyField(level->KeyField());
    // The key is read from the level dataset's current record, so the list opens on that row.
    const QVariant key = dataSet->FieldByName(level->KeyField())->Value();
    LookupSource()->SetDataSet(dataSet);
    ListLink()->SetDataSource(LookupSource());
    SetKeyValue(key);
}

void TNuvCustomDBLookupCombo::LeaveLevels() {
    if (TNuvPopupDataList* list = NuvDataList()) list->SetListSource(nullptr);
    ListLink()->SetDataSource(nullptr);
    LookupSource()->SetDataSet(nullptr);
    if (bottomSaved_) {
        bottomSaved_ = false;
        SetListField(savedListField_);
        SetKeyField(savedKeyField_);
        // When a lookup field supplied the settings, no source was saved; the list comes back
        // through binding again below.
        if (!settingsField_) ListLink()->SetDataSource(savedListSource_);
        savedListSource_ = nullptr;
    }
    if (unbound_) {
        // Binding again brings back lookup mode, the list of the data field
        // and its key.
        unbound_ = false;
        TDataSource* source = savedDataSource_;
        savedDataSource_ = nullptr;
        SetDataSource(source);
    } else {
        // A combo that stayed bound gets its key from the opening back.
        SetKeyValue(keyAtDropDown_);
    }
}

} // namespace nuv
