// The edit form of a lookup column's dataset, called from the grid.
#include "library/core/EditDataProtocol.h"
#include "library/grid/GridLookupColumn.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupItem.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

namespace nuv {

namespace {

// The column's handler: the lookup field's, else its lookup dataset's; the
// definition's, else its list source's dataset's.
TOnEditDataEvent EditDataHandlerOf(const TGridLookupColumn& column) {
    if (TNuvLookField* field = column.lookField)
        return field->OnEditData() ? field->OnEditData()
                                   : DataSetEditDataHandler(field->LookupDataSet());
    if (TNuvLookupItem* item = column.item) {
        if (item->OnEditData()) return item->OnEditData();
        TDataSource* source = item->ListSource();
        return DataSetEditDataHandler(source ? source->DataSet() : nullptr);
    }
    return {};
}

} // namespace

void TNuvDbGrid::EditData() {
    if (editorKind_ != ekLookup) return;
    const TGridLookupColumn column = SelectedLookupColumn(*this);
    const TOnEditDataEvent handler = EditDataHandlerOf(column);
    TField* target = column.keyField;
    if (!handler || !target) return;
    const QString keyName =
        column.lookField ? column.lookField->LookupKeyFields() : column.item->KeyField();
    const std::optional<QVariant> chosen =
        CallEditData(this, handler, keyName, target->Value(), target->DataSet());
    if (chosen && target->CanModify() && !ReadOnly()) TakeOverValue(target, *chosen);
}

} // namespace nuv
