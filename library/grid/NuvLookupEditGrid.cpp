/*
 * Turns the text typed into the grid's lookup code edit into a value for the selected column's key
 * field, and passes Enter and leaving on to the owning TNuvDbGrid. ApplyText returns false only
 * when the text matches no lookup record, after calling Refuse. Every other outcome returns true,
 * including a missing grid or a closed dataset.
 */
#include "library/grid/NuvLookupEditGrid.h"

#include "library/core/NuvConst.h"
#include "library/grid/GridLookupColumn.h"
#include "library/grid/NuvDbGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace nuv {

namespace {

// Puts the dataset into edit mode unless it is already editing or inserting, so each write below
// lands in an edited record.
void EditRecordOf(TField* field) {
    TDataSet* dataSet = field->DataSet();
    if (dataSet->State() != dsEdit && dataSet->State() != dsInsert) dataSet->Edit();
}

} // namespace

TNuvLookupEditGrid::TNuvLookupEditGrid(TComponentCore* owner, QWidget* parent)
    : TNuvLookupEdit(owner, parent) {
    SetBorderStyle(0);
}

TNuvDbGrid* TNuvLookupEditGrid::Grid() const {
    return qobject_cast<TNuvDbGrid*>(OwnerControl());
}

bool TNuvLookupEditGrid::ApplyText() {
    TNuvDbGrid* grid = Grid();
    if (!grid || grid->IsDestroying()) return true;
    // The column as it is now: a dataset that closed meanwhile leaves
    // nothing to write into.
    const TGridLookupColumn column = SelectedLookupColumn(*grid);
    TField* key = column.keyField;
    if (!key || !key->DataSet() || !key->DataSet()->Active()) return true;
    const QString text = Text();
    if (column.setEditValue) {
        column.setEditValue(key, text);
        return true;
    }
    // A mask's unfilled positions read as blanks.
    if (text.trimmed().isEmpty()) {
        EditRecordOf(key);
        key->Clear();
        return true;
    }
    // With foValueNotInLookup, text searched in the key column itself is stored unchecked, even if
    // no lookup record holds it.
    if (grid->LookupOptions().testFlag(foValueNotInLookup) &&
        searchFieldName_.compare(column.lookupKeyName, Qt::CaseInsensitive) == 0) {
        EditRecordOf(key);
        key->SetText(text);
        return true;
    }
    TDataSet* lookup = column.lookupDataSet;
    if (!lookup || !lookup->Active() ||
        !lookup->Locate(searchFieldName_, text, {loCaseInsensitive, loPartialKey})) {
        Refuse(SIncorrectValue);
        return false;
    }
    EditRecordOf(key);
    // The key is written from the found record's key field, not from the typed text.
    key->SetValue(lookup->FieldByName(column.lookupKeyName)->Value());
    return true;
}

void TNuvLookupEditGrid::PassEnterOn() {
    if (TNuvDbGrid* grid = Grid(); grid && !grid->IsDestroying()) grid->EditorEnter();
}

void TNuvLookupEditGrid::AfterLeave() {
    TNuvDbGrid* grid = Grid();
    if (!grid || grid->IsDestroying()) return;
    // OnExit runs before OnClick, and each runs only when it is set.
    if (grid->OnExit()) grid->OnExit()(this);
    if (grid->OnClick()) grid->OnClick()(this);
}

} // namespace nuv
