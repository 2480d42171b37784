/*
 * Describes the grid's selected column for the lookup editors. It takes its data from a
 * TNuvLookField of lookup kind, or else from a definition in the grid's Lookups found by field
 * name. The lookup field's key field is found in its dataset by KeyFields; with a definition, the
 * selected field itself is the key field.
 */
#include "library/grid/GridLookupColumn.h"

#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

namespace nuv {

TGridLookupColumn SelectedLookupColumn(const TNuvDbGrid& grid) {
    TGridLookupColumn column;
    TField* field = grid.SelectedField();
    if (!field) return column;
    if (field->FieldKind() == fkLookup) column.lookField = qobject_cast<TNuvLookField*>(field);
    if (TNuvLookField* lookField = column.lookField) {
        TDataSet* dataSet = field->DataSet();
        column.keyField = dataSet ? dataSet->FindField(lookField->KeyFields()) : nullptr;
        // Only the first ResultFieldCount lookup fields become sub-columns.
        column.columns = lookField->LookupFieldList().mid(0, lookField->ResultFieldCount());
        column.lookupKeyName = lookField->LookupKeyFields();
        column.lookupDataSet = lookField->LookupDataSet();
        column.setEditValue = lookField->SetEditValue();
        return column;
    }
    column.item = grid.Lookups()->Find(field->FieldName());
    if (TNuvLookupItem* item = column.item) {
        column.keyField = field;
        column.columns = item->ResultFieldList();
        column.lookupKeyName = item->KeyField();
        column.lookupDataSet = item->ListDataSet();
        column.setEditValue = item->SetEditValue();
    }
    return column;
}

} // namespace nuv
