/*
 * Refreshes the dataset's field definitions and makes one field object for each of them, typed,
 * named and sized from its definition and attached to the dataset.
 */
#include "bench/support/ColumnFields.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"

namespace bench {

void AddColumnFields(nuv::TDataSet& dataSet) {
    dataSet.UpdateFieldDefs();
    for (int i = 0; i < dataSet.FieldDefs()->Count(); ++i) {
        const nuv::TFieldDef& d = dataSet.FieldDefs()->Items(i);
        nuv::TField* f = nuv::CreateFieldForType(d.DataType, &dataSet);
        f->SetFieldName(d.Name);
        f->SetSize(d.Size);
        f->SetDataSet(&dataSet);
    }
}

} // namespace bench
