/*
 * Runs the edit-data routine for the lookup combo and writes the value it returns back as the key.
 */
#include "library/core/EditDataProtocol.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"

namespace nuv {

TOnEditDataEvent TNuvCustomDBLookupCombo::EditDataHandler() const {
    TOnEditDataEvent handler;
    // Priority: the lookup field's handler, then the combo's own, then the one given by
    // DataSetEditDataHandler for the list dataset.
    if (const TNuvLookField* field = LookField()) handler = field->OnEditData();
    if (!handler) handler = onEditData_;
    if (!handler) handler = DataSetEditDataHandler(ListDataSet());
    return handler;
}

void TNuvCustomDBLookupCombo::EditData() {
    const TOnEditDataEvent handler = EditDataHandler();
    if (!handler) return;
    TField* data = Field();
    const QString keyName = data && data->Lookup() ? data->LookupKeyFields() : KeyField();
    const std::optional<QVariant> chosen =
        CallEditData(this, handler, keyName, KeyValue(), DataLink()->DataSet());
    if (!chosen) return;
    // Without a data field the chosen value simply becomes the key. With one, it is written only
    // when the field may be changed: into MasterField if set, else into KeyFieldOf the field.
    if (!data) {
        SetKeyValue(*chosen);
        return;
    }
    if (ReadOnly() || !CanModify()) return;
    if (TField* target = MasterField() ? MasterField() : KeyFieldOf(data))
        TakeOverValue(target, *chosen);
}

} // namespace nuv
