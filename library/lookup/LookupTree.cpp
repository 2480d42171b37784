/*
 * Narrows the drop-down list to the children of one tree record. It later restores the list's own
 * filter and, when the choice is not accepted, the key held at drop-down.
 */
#include "library/data/FieldHelpers.h"
#include "library/lookup/LookupFilterText.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "platform/core/Variants.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace nuv {

void TNuvCustomDBLookupCombo::ApplyTreeFilter(const QVariant& parentKey) {
    const QString levelUp = EffectiveLookupLevelUp();
    TDataSet* list = ListDataSet();
    if (levelUp.isEmpty() || !list) return;
    TField* up = list->FieldByName(levelUp);
    // Only the first step saves the dataset's filter. Later steps rebuild the condition on that
    // saved filter, so conditions from earlier steps never pile up.
    const bool first = !treeFilter_.active;
    if (first) SaveFilter(treeFilter_, list);
    list->SetFilter(AndFilter(ActiveFilter(treeFilter_),
                              FieldCondition(levelUp, parentKey, up->DataType() == ftString,
                                             EffectiveOptions().testFlag(foIsNullInFilter))));
    if (first) list->SetFiltered(true);
}

void TNuvCustomDBLookupCombo::RestoreTreeFilter(bool accept) {
    RestoreFilter(treeFilter_);
    if (!accept &&
        !(VarEquals(keyAtDropDown_, KeyValue()) && keyAtDropDown_.isNull() == KeyValue().isNull()))
        SetKeyValue(keyAtDropDown_);
}

} // namespace nuv
