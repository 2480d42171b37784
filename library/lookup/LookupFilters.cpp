/*
 * Narrows the combo's list dataset on the current level's filter field, keeping the dataset's
 * earlier filter so it can be put back. A SavedFilter holds the dataset, its filter text and its
 * Filtered flag; RestoreFilter writes these back once and then marks itself inactive.
 * ApplyLookupFilter builds a condition from a chosen key, a literal filter key or fields of the
 * edited record. At the bottom level it adds the OnFilter handler's text, and it ANDs the result
 * with the dataset's own earlier filter.
 */
#include "library/data/FieldHelpers.h"
#include "library/lookup/LookupFilterText.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

namespace nuv {

// Null outside a walk, and also at the bottom list, where the index has passed the last level.
TNuvLookupLevelItem* TNuvCustomDBLookupCombo::UpperLevel() const {
    TNuvLookupLevelCol* levels = EffectiveLookupLevels();
    return levelIndex_ >= 0 && levels ? levels->Level(levelIndex_) : nullptr;
}

// At the bottom list the combo's own lookup filter field applies.
QString TNuvCustomDBLookupCombo::LevelFilterField() const {
    if (TNuvLookupLevelItem* level = UpperLevel()) return level->FilterField();
    return EffectiveLookupFilterField();
}

void TNuvCustomDBLookupCombo::SaveFilter(SavedFilter& saved, TDataSet* dataSet) {
    saved.dataSet = dataSet;
    saved.filter = dataSet->Filter();
    saved.filtered = dataSet->Filtered();
    saved.active = true;
}

// The saved text counts only when the dataset was filtered.
QString TNuvCustomDBLookupCombo::ActiveFilter(const SavedFilter& saved) {
    return saved.filtered ? saved.filter : QString();
}

void TNuvCustomDBLookupCombo::RestoreFilter(SavedFilter& saved) {
    // The active flag makes a second restore do nothing.
    if (!saved.active) return;
    saved.active = false;
    // The filter goes back to the dataset it was put on, also after the
    // list moved to another level's dataset.
    if (TDataSet* dataSet = saved.dataSet) {
        dataSet->SetFilter(saved.filter);
        dataSet->SetFiltered(saved.filtered);
    }
    saved.dataSet = nullptr;
}

// With byValue the value is a key chosen at the level above. Without it the value is the filter
// key from the settings.
void TNuvCustomDBLookupCombo::ApplyLookupFilter(const QVariant& value, bool byValue) {
    const bool isNullInFilter = EffectiveOptions().testFlag(foIsNullInFilter);
    const QString filterField = LevelFilterField();
    QString condition;
    if (!filterField.isEmpty()) {
        TField* data = Field();
        if (byValue) {
            TDataSet* list = ListDataSet();
            // Whether the value is quoted follows the type of the filter field in the list
            // dataset: a text field gets a quoted literal.
            TField* target = list ? list->FindField(filterField) : nullptr;
            condition = FieldCondition(filterField, value, target && target->DataType() == ftString,
                                       isNullInFilter);
        } else if (!data) {
            // Without a data field, the filter key is taken as a literal value.
            condition = filterField + NullAwareCondition(value.toString(), isNullInFilter);
        } else {
            // The filter key names fields of the edited record, paired in
            // order with the filter field's names.
            const QString keyText = value.toString().isEmpty() ? "null" : value.toString();
            const QStringList keys = SplitFieldNames(keyText);
            const QStringList names = SplitFieldNames(filterField);
            for (qsizetype i = 0; i < keys.size(); ++i) {
                TField* key = data->DataSet()->FindField(keys[i]);
                if (!key || i >= names.size()) {
                    condition = filterField + NullAwareCondition(keyText, isNullInFilter);
                    break;
                }
                condition = AndFilter(condition,
                                      FieldCondition(names[i], key->Value(),
                                                     key->DataType() == ftString, isNullInFilter));
            }
        }
    }
    // The OnFilter handler applies only at the bottom list.
    if (!UpperLevel())
        if (const TOnFieldFilterEvent handler = EffectiveOnFilter())
            condition = AndFilter(condition, handler(this));
    if (condition.isEmpty()) return;
    TDataSet* list = ListDataSet();
    if (!list) return;
    // The previous level's filter is restored first. This makes the saved filter the dataset's
    // own; without it, conditions would stack up level after level.
    if (levelFilter_.active) RestoreFilter(levelFilter_);
    SaveFilter(levelFilter_, list);
    list->SetFilter(AndFilter(ActiveFilter(levelFilter_), condition));
    list->SetFiltered(true);
}

void TNuvCustomDBLookupCombo::RestoreLookupFilter() {
    RestoreFilter(levelFilter_);
}

} // namespace nuv
