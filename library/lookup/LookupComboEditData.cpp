#include "library/core/EditDataProtocol.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"

namespace nuv {

void TNuvCustomDBLookupCombo::EditData() {
    TOnEditDataEvent handler;
    if (const TNuvLookField* field = LookField()) handler = field->OnEditData();
    if (!handler) handler = onEditData_;
    if (!handler) handler = DataSetEditDataHandler(ListDataSet());
    if (!handler) return;
    TField* data = Field();
    const QString keyName = data && data->Lookup() ? data->LookupKeyFields() : KeyField();
    const std::optional<QVariant> chosen =
        CallEditData(this, handler, keyName, KeyValue(), DataLink()->DataSet());
    if (!chosen) return;
    if (!data) {
        SetKeyValue(*chosen);
        return;
    }
    if (ReadOnly() || !CanModify()) return;
    if (TField* target = MasterField() ? MasterField() : KeyFieldOf(data))
        TakeOverValue(target, *chosen);
}

} // namespace nuv
