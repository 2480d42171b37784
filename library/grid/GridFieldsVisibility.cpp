#include "library/grid/GridFieldsVisibility.h"

#include "library/core/NuvConst.h"
#include "library/data/ControlsDisabled.h"
#include "library/dialogs/DiDual.h"
#include "platform/core/Strings.h"
#include "platform/db/BlobField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBGrid.h"

namespace nuv {

namespace {

// Technical fields and blobs are nothing a person picks columns from.
bool Offered(TField* field) {
    return field->Tag() % 10 != 8 && !qobject_cast<TBlobField*>(field);
}

// Every offered field labelled label takes visibility and position.
void Place(TDataSet* dataSet, const QString& label, bool visible, int position) {
    const QList<TField*> fields = dataSet->Fields()->List();
    for (TField* field : fields) {
        if (!Offered(field) || field->DisplayName() != label) continue;
        field->SetVisible(visible);
        field->SetIndex(position);
    }
}

} // namespace

bool EditFieldsVisibility(TDBGrid* grid) {
    TDataSource* source = grid ? grid->DataSource() : nullptr;
    TDataSet* dataSet = source ? source->DataSet() : nullptr;
    if (!dataSet) return false;
    // The columns are rebuilt afterwards; what the grid's editor holds must
    // be in the record by then.
    if (dataSet->Editing()) dataSet->UpdateRecord();

    TStringList visible, invisible;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        TField* field = dataSet->Fields()->Fields(i);
        if (Offered(field)) (field->Visible() ? visible : invisible).Add(field->DisplayName());
    }
    if (!ExecuteDualList(grid, SFieldsVisibility, SVisibleFields, SInvisibleFields, &visible,
                         &invisible))
        return false;

    ControlsDisabled disabled(dataSet);
    for (int k = 0; k < visible.Count(); ++k)
        Place(dataSet, visible[k], true, k);
    for (int k = 0; k < invisible.Count(); ++k)
        Place(dataSet, invisible[k], false, visible.Count() + k);
    return true;
}

} // namespace nuv
