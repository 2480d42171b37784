#include "library/core/NuvUtils.h"
#include "library/data/FieldHelpers.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Application.h"

namespace nuv {

void TNuvCustomDBLookupCombo::PrepareDropDown() {
    Application()->ProcessMessages();
    if (onDropDown_) onDropDown_(this);
    if (TNuvPopupDataList* list = NuvDataList()) {
        list->SetHeadArea(EffectiveHeadLine());
        list->SetHeadLineCount(headLineCount_);
    }
    if (EffectiveOptions().testFlag(foAutoDropDownWidth)) SetAutoDropDownWidth();
    if (TNuvLookField* field = LookField(); field && LookupMode()) {
        settingsField_ = field;
        if (field->ListFieldIndex() != ListFieldIndex()) SetSearchColumn(field->ListFieldIndex());
    }
    if (levelIndex_ < 0 /* and no tree filter is active */) {
        keyAtDropDown_ = KeyValue();
        // Without levels: ApplyLookupFilter (filter key) when there is a
        // filter key or an OnFilter handler. With levels: unbind, enter
        // level 0.
    }
    // When no tree filter is active: ApplyTreeFilter (the records without
    // parent).
}

void TNuvCustomDBLookupCombo::SetAutoDropDownWidth() {
    int columns = 0;
    TField* data = Field();
    if (data && data->Lookup()) {
        if (auto* field = qobject_cast<TNuvLookField*>(data)) {
            if (field->LookupDataSet())
                for (int i = 0; i < field->ResultFieldCount(); ++i)
                    if (TField* entry = field->LookupField(i)) columns += entry->DisplayWidth();
        } else {
            columns = LookupDisplayWidth(data);
        }
    } else if (ListSource()) {
        columns = SumDisplayWidth(ListSource()->DataSet(), ListField());
    }
    int zeroWidth = 0, height = 0;
    GetTextExtent(Font(), "0", zeroWidth, height);
    SetDropDownWidth(zeroWidth * (columns + 3));
}

void TNuvCustomDBLookupCombo::LevelCloseUp(bool accept) {
    Q_UNUSED(accept);
    if (TNuvPopupDataList* list = NuvDataList()) list->SetSearchText(QString());
    TDataSet* dataSet = ListDataSet();
    if (dataSet && dataSet->Active() && !dataSet->IsEmpty()) {
        // The chosen record's key (Key) is what tree steps and levels go on
        // with; its columns become a head line.
        QStringList texts;
        for (TField* column : ListFields()) {
            QString text = column->DisplayText();
            if (text.size() > column->DisplayWidth()) text.truncate(column->DisplayWidth());
            texts << text;
        }
        headLines_->Add(texts.join(':'));
    }
    // An active tree filter: show the chosen record's children and stay
    // open (unless chosen at once), else RestoreTreeFilter.
    immediateSelect_ = false;
    // RestoreLookupFilter.
    if (levelIndex_ < 0) return;
    // At an upper level: LeaveLevels on Esc; else the next level, filtered
    // by Key, and stay open.
}

} // namespace nuv
