/*
 * Runs a lookup combo's drop-down from opening to close, level by level. PrepareDropDown remembers
 * the key at opening. Without upper levels it filters the list; with them it unbinds the combo and
 * enters level 0. LevelCloseUp takes the chosen row as a head line and then narrows a tree filter
 * or moves to the next level, filtering that level on the chosen key. Setting stayOpen_ keeps the
 * list open while a tree or level walk goes on. AbandonDropDown undoes the filters, the levels and
 * the key, and sets levelIndex_ back to -1, which marks that no level walk is under way.
 */
#include "library/core/NuvUtils.h"
#include "library/data/FieldHelpers.h"
#include "library/lookup/LookupLevels.h"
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
    // In lookup mode, the field that supplied the settings is remembered, and the list's search
    // column follows that field. EnterLevel and LeaveLevels check settingsField_ to decide whether
    // the list source must be saved and restored.
    if (TNuvLookField* field = LookField(); field && LookupMode()) {
        settingsField_ = field;
        if (field->ListFieldIndex() != ListFieldIndex()) SetSearchColumn(field->ListFieldIndex());
    }
    try {
        // Setup runs only when no level walk and no tree filter is under way. keyAtDropDown_ is
        // the key that AbandonDropDown and LeaveLevels put back.
        if (levelIndex_ < 0 && !treeFilter_.active) {
            keyAtDropDown_ = KeyValue();
            TNuvLookupLevelCol* levels = EffectiveLookupLevels();
            // Without levels, a filter is applied only when there is a filter key or an OnFilter
            // handler. Passing false makes the key count as field names of the edited record, not
            // as a chosen value.
            if (!levels || levels->Count() == 0) {
                const QString filterKey = EffectiveLookupFilterKey();
                if (!filterKey.isEmpty() || EffectiveOnFilter())
                    ApplyLookupFilter(filterKey, false);
            } else {
                // Choices at the upper levels write nothing.
                if (DataSource()) {
                    // The data source is kept so that LeaveLevels can bind the combo again;
                    // unbound_ tells LeaveLevels to do so.
                    savedDataSource_ = DataSource();
                    unbound_ = true;
                    SetDataSource(nullptr);
                }
                levelIndex_ = 0;
                EnterLevel(true);
            }
        }
        if (!treeFilter_.active) ApplyTreeFilter(QVariant());
    } catch (...) {
        // On any failure the drop-down state is undone before the exception passes on, so the
        // combo is not left unbound or filtered.
        ForgetDropDown();
        throw;
    }
}

// Besides undoing the drop-down, this forgets the settings field and the head lines that
// AddHeadLine collected.
void TNuvCustomDBLookupCombo::ForgetDropDown() {
    AbandonDropDown();
    settingsField_ = nullptr;
    headLines_->Clear();
}

// The width is counted first in characters. For a lookup field it is the sum of its result fields'
// display widths; otherwise the list source's fields are summed. Three characters are added and
// the total is turned into pixels by the width of "0". Example: widths 10 and 20 with a 7-pixel
// "0" give 7 * 33 = 231.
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

// Returns false when the list has no usable row or key field. Otherwise it moves the list dataset
// to the key highlighted in the popup, if there is one, and returns true even when nothing was
// highlighted.
bool TNuvCustomDBLookupCombo::GoToChosenRecord() {
    TDataSet* dataSet = ListDataSet();
    if (!ListActive() || !dataSet || !dataSet->Active() || dataSet->IsEmpty() || !KeyFieldObject())
        return false;
    // The list may have scrolled its rows away from the highlighted record.
    const TNuvPopupDataList* list = NuvDataList();
    const QVariant chosen = list ? list->KeyValue() : QVariant();
    if (!chosen.isNull()) LocateKey(chosen);
    return true;
}

// Each column's display text is cut to its display width and the pieces are joined by ':'.
// Example: "Paris" with width 3 and "FR" give "Par:FR".
void TNuvCustomDBLookupCombo::AddHeadLine() {
    QStringList texts;
    for (TField* column : ListFields()) {
        QString text = column->DisplayText();
        if (text.size() > column->DisplayWidth()) text.truncate(column->DisplayWidth());
        texts << text;
    }
    headLines_->Add(texts.join(':'));
}

// Called as the list closes; accept tells whether a row was chosen.
void TNuvCustomDBLookupCombo::LevelCloseUp(bool accept) {
    try {
        if (TNuvPopupDataList* list = NuvDataList()) list->SetSearchText(QString());
        QVariant key;
        if (GoToChosenRecord()) {
            key = KeyFieldObject()->Value();
            AddHeadLine();
        }
        if (treeFilter_.active) {
            // An accepted choice in tree mode narrows the tree to the chosen key. While rows
            // remain, the list stays open with pendingKey_ cleared; once none remain, or when
            // immediateSelect_ is set, the tree filter is restored.
            if (accept && !immediateSelect_) {
                ApplyTreeFilter(key);
                TDataSet* dataSet = ListDataSet();
                if (dataSet && !dataSet->IsEmpty()) {
                    pendingKey_ = 0;
                    stayOpen_ = true;
                    return;
                }
            }
            RestoreTreeFilter(accept);
        }
        immediateSelect_ = false;
        RestoreLookupFilter();
        // Outside a level walk, nothing beyond the restored filters remains to do.
        if (levelIndex_ < 0) return;
        const int levelCount = EffectiveLookupLevels() ? EffectiveLookupLevels()->Count() : 0;
        // Cancelling returns to the bottom list when still on an upper level, and ends the walk.
        if (!accept) {
            if (levelIndex_ < levelCount) LeaveLevels();
            levelIndex_ = -1;
            return;
        }
        // An index equal to the level count is the bottom list, so a choice made there is final.
        if (levelIndex_ >= levelCount) {
            levelIndex_ = -1;
            return;
        }
        // Example with two upper levels: index 0 becomes 1 and level 1 is entered; index 1 becomes
        // 2 and the bottom list comes back. In both cases the new list is filtered on the key just
        // chosen and stays open.
        ++levelIndex_;
        if (levelIndex_ >= levelCount)
            LeaveLevels();
        else
            EnterLevel(false);
        ApplyLookupFilter(key, true);
        stayOpen_ = true;
    } catch (...) {
        AbandonDropDown();
        throw;
    }
}

// Each restoring step runs with its exceptions swallowed, so a failing step does not stop the
// later ones.
void TNuvCustomDBLookupCombo::AbandonDropDown() {
    stayOpen_ = false;
    immediateSelect_ = false;
    // The tree's filter was put on after the level's.
    auto dropErrors = [](auto step) {
        try {
            step();
        } catch (...) {
        }
    };
    dropErrors([this] { RestoreFilter(treeFilter_); });
    dropErrors([this] { RestoreFilter(levelFilter_); });
    // When bottom-list settings were saved or the combo was unbound, LeaveLevels puts those back
    // along with the key. Otherwise, outside a walk, only the key from the opening is restored.
    if (bottomSaved_ || unbound_)
        dropErrors([this] { LeaveLevels(); });
    else if (levelIndex_ < 0)
        dropErrors([this] { SetKeyValue(keyAtDropDown_); });
    levelIndex_ = -1;
}

} // namespace nuv
